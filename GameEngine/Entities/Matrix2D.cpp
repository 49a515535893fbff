/*
 * Builds up a ground-plane transform step by step: Rotate and Translate each multiply a matrix of
 * their own onto the right, so with row vectors the step added last is applied last.
 */
#include "GameEngine/Entities/Matrix2D.h"

#include <cmath>

void Matrix2D::Identity()
{
    _11 = 1; _12 = 0; _13 = 0;
    _21 = 0; _22 = 1; _23 = 0;
    _31 = 0; _32 = 0; _33 = 1;
}

void Matrix2D::Multiply(const Matrix2D& m)
{
    // Every result needs the old elements, so they are collected apart and copied back at the end.
    Matrix2D r;
    r._11 = _11 * m._11 + _12 * m._21 + _13 * m._31;
    r._12 = _11 * m._12 + _12 * m._22 + _13 * m._32;
    r._13 = _11 * m._13 + _12 * m._23 + _13 * m._33;
    r._21 = _21 * m._11 + _22 * m._21 + _23 * m._31;
    r._22 = _21 * m._12 + _22 * m._22 + _23 * m._32;
    r._23 = _21 * m._13 + _22 * m._23 + _23 * m._33;
    r._31 = _31 * m._11 + _32 * m._21 + _33 * m._31;
    r._32 = _31 * m._12 + _32 * m._22 + _33 * m._32;
    r._33 = _31 * m._13 + _32 * m._23 + _33 * m._33;
    *this = r;
}

void Matrix2D::Rotate(double angle)
{
    Matrix2D m;
    const double s = std::sin(angle), c = std::cos(angle);
    // A quarter turn has c = 0 and s = 1, which takes (1, 0) to (0, 1).
    m._11 = c;  m._12 = s;  m._13 = 0;
    m._21 = -s; m._22 = c;  m._23 = 0;
    m._31 = 0;  m._32 = 0;  m._33 = 1;
    Multiply(m);
}

void Matrix2D::Translate(double x, double y)
{
    Matrix2D m;
    m._31 = x;
    m._32 = y;
    Multiply(m);
}

Vector2D Matrix2D::TransformPoint(const Vector2D& p) const
{
    return Vector2D(_11 * p.x + _21 * p.y + _31, _12 * p.x + _22 * p.y + _32);
}

Vector2D Matrix2D::TransformDirection(const Vector2D& d) const
{
    return Vector2D(_11 * d.x + _21 * d.y, _12 * d.x + _22 * d.y);
}
