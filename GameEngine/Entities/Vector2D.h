#pragma once
// 2-D vector of doubles on the ground plane: x is world x, y is world z.
#include <cmath>

struct Vector2D
{
    // Below this length a vector has no direction.
    static constexpr double kEpsilon = 2.220446049250313e-16;

    double x = 0.0;
    double y = 0.0;

    Vector2D() = default;
    Vector2D(double ax, double ay) : x(ax), y(ay) {}

    double Length() const { return std::sqrt(x * x + y * y); }
    double LengthSq() const { return x * x + y * y; }
    double Dot(const Vector2D& o) const { return x * o.x + y * o.y; }
    bool IsZero() const { return x * x + y * y < 2.2250738585072014e-308; }
    // The perpendicular (-y, x).
    Vector2D Perp() const { return Vector2D(-y, x); }

    void Normalize()
    {
        const double len = Length();
        if (len > kEpsilon)
        {
            x /= len;
            y /= len;
        }
    }
    // Scales down to max when longer.
    void Truncate(double max)
    {
        if (Length() > max)
        {
            Normalize();
            x *= max;
            y *= max;
        }
    }
    double Distance(const Vector2D& o) const { return std::sqrt(DistanceSq(o)); }
    double DistanceSq(const Vector2D& o) const
    {
        const double dx = o.x - x, dy = o.y - y;
        return dx * dx + dy * dy;
    }

    Vector2D& operator+=(const Vector2D& o) { x += o.x; y += o.y; return *this; }
    Vector2D& operator-=(const Vector2D& o) { x -= o.x; y -= o.y; return *this; }
    Vector2D& operator*=(double s) { x *= s; y *= s; return *this; }
    Vector2D& operator/=(double s) { x /= s; y /= s; return *this; }
    bool operator==(const Vector2D& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2D& o) const { return !(*this == o); }
};

inline Vector2D operator+(Vector2D a, const Vector2D& b) { return a += b; }
inline Vector2D operator-(Vector2D a, const Vector2D& b) { return a -= b; }
inline Vector2D operator*(Vector2D a, double s) { return a *= s; }
inline Vector2D operator*(double s, Vector2D a) { return a *= s; }
inline Vector2D operator/(Vector2D a, double s) { return a /= s; }
inline Vector2D operator-(const Vector2D& a) { return Vector2D(-a.x, -a.y); }

inline Vector2D Vec2DNormalize(Vector2D v)
{
    v.Normalize();
    return v;
}
inline Vector2D Vec2DScale(Vector2D v, double s) { return v *= s; }
