/*
 * Small value types for vectors, colours and rectangles, copied and compared by value. Their
 * equality is exact for each component, without tolerance, so it tells whether a stored value has
 * changed rather than whether two computed results are close.
 */
#pragma once
#include <cmath>
#include <ostream>

struct Vector3
{
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr bool operator==(const Vector3&) const = default;
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    /// Unit vector in the same direction; the zero vector stays zero.
    Vector3 normalized() const
    {
        float l = length();
        // The threshold avoids dividing by zero or a tiny length; (3, 4, 0) has length 5 and gives
        // (0.6, 0.8, 0).
        return l > 1e-12f ? *this / l : Vector3{};
    }
};

inline std::ostream& operator<<(std::ostream& os, const Vector3& v)
{
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

struct Vector2
{
    float x = 0, y = 0;
    constexpr bool operator==(const Vector2&) const = default;
};

/// Colour with components in [0, 1].
struct Color
{
    // The default is opaque white.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

/// Axis-aligned rectangle (x, y from the bottom-left, width, height).
struct Rect
{
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    /// Edges included.
    constexpr bool Contains(float px, float py) const
    {
        // A point on an edge shared by two adjoining rectangles is inside both; a negative width
        // or height contains nothing.
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
};
