/*
 * Small value types for points, rotations and colours, with their arithmetic inline and the longer
 * quaternion functions in Math.cpp. Operators take and return copies, so an expression such as v
 * += v is well defined. The interpolators come in pairs: the plain one clamps t to [0, 1], while
 * the Unclamped one extrapolates beyond the ends. Equality compares components exactly;
 * Approximately and Quaternion::Angle are there for comparisons that must tolerate rounding.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// Conventions follow the left-handed, y-up world the game's content is authored in:
// +z is forward, Euler angles are degrees applied z, then x, then y.
namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

// If lo exceeds hi the result is hi. A NaN passes through unchanged, because both comparisons with
// it are false.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// At t = 1 the result is a + (b - a), which can differ from b by rounding when the two differ
// greatly in size.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline bool Approximately(float a, float b) {
    // The tolerance is 1e-5 until the larger magnitude passes 10, then grows with it: around 1000
    // it is 0.001. Two equal infinities compare as different, since their difference is NaN.
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}
// Wraps an angle in degrees to [0, 360).
inline float Repeat360(float degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 here and the next step turns it into 330.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder such as -1e-6 rounds to exactly 360 when 360 is added; this brings
    // it back to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not caught here, so callers must rule it out.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // The clamp keeps the result on the segment from a to b, so an overshooting t stops at an end.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    // Cheaper than magnitude for comparing lengths, but a threshold has to be squared too: 1e-9
    // here means a length of about 3.2e-5.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors of length 1e-5 or less become zero instead of being divided by almost nothing. A
    // result is therefore either unit length or zero, and LookRotation tests for the zero.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Cross(up, forward) is right, and swapping them
    // gives left. LookRotation builds its axes on this.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // Returning target itself prevents overshoot and lets callers test arrival with ==: from 0
        // to 10 in steps of 3 gives 3, 6, 9, 10. The second test avoids a division by zero when
        // maxDelta is negative, which otherwise moves away from the target.
        if (m <= maxDelta || m < 1e-9f) return target;
        return current + d / m * maxDelta;
    }
};

struct Quaternion {
    // w starts at 1 so that a default quaternion is the identity; all zeros would not be a
    // rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Exact, and q and -q differ here although they turn a vector the same way; Angle treats them
    // as equal.
    constexpr bool operator==(const Quaternion&) const = default;

    // The right-hand rotation acts first: (a * b) * v equals a * (b * v). Swapping the factors
    // generally gives another rotation.
    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const;

    // For unit quaternions this is the cosine of half the angle between them, up to sign: 1 or -1
    // for the same orientation, 0 for a half turn.
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    Quaternion normalized() const;
    // This is the conjugate, which equals the inverse only at unit length; normalize first if the
    // quaternion may have drifted.
    Quaternion inverse() const { return {-x, -y, -z, w}; }

    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // Euler angles in degrees, each wrapped to [0, 360).
    Vector3 eulerAngles() const;
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // Spherical interpolation along the shorter arc.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Angle in degrees between two orientations.
    static float Angle(Quaternion a, Quaternion b);
};

// Bit for bit, as a pose's no-op test needs: unlike ==, it tells 0 from -0 and sees a NaN
// as the same value it was.
inline bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }
// Comparing raw bytes works because the struct is four floats with no padding. A new member that
// introduced padding would bring indeterminate bytes into the result.
inline bool SameBits(const Quaternion& a, const Quaternion& b) {
    return std::memcmp(&a, &b, sizeof(Quaternion)) == 0;
}

struct Color {
    // Alpha defaults to 1, so a colour given by three channels is opaque.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Transparent black, so a blend from white to clear darkens as it fades: halfway it is (0.5,
    // 0.5, 0.5, 0.5).
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    constexpr bool operator==(const Color&) const = default;
    // Channels are not limited to [0, 1]: black to white at t = 1.5 gives 1.5 in r, g and b.
    static Color LerpUnclamped(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
    static Color Lerp(Color p, Color q, float t) { return LerpUnclamped(p, q, Mathf::Clamp01(t)); }
};

}  // namespace engine
