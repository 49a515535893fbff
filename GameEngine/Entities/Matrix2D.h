#pragma once
// 3 x 3 ground-plane transform with row vectors: (x, y) becomes
// (_11 x + _21 y + _31, _12 x + _22 y + _32).
#include "GameEngine/Entities/Vector2D.h"

class Matrix2D
{
public:
    Matrix2D() { Identity(); }

    void Identity();
    // this = this x other
    void Multiply(const Matrix2D& other);
    // Counter-clockwise from x towards y for a positive angle (radians).
    void Rotate(double angle);
    void Translate(double x, double y);

    Vector2D TransformPoint(const Vector2D& p) const;
    // Without the translation.
    Vector2D TransformDirection(const Vector2D& d) const;

    double _11, _12, _13;
    double _21, _22, _23;
    double _31, _32, _33;
};
