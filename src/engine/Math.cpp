/*
 * Builds rotations from an axis, Euler angles or a view direction, applies them to vectors, blends
 * them and reads them back as angles. Quaternions here are meant to be unit length; the
 * constructions from a matrix and the blends renormalize their result to keep rounding from
 * building up. Since q and -q are the same rotation, blending and measuring both allow for the
 * sign.
 */
#include "engine/Math.h"

namespace engine {

// Expects a unit quaternion; any other length distorts the result. (tx, ty, tz) is twice the cross
// product of the vector part and v.
Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = q v q^-1, expanded.
    float tx = 2 * (y * v.z - z * v.y);
    float ty = 2 * (z * v.x - x * v.z);
    float tz = 2 * (x * v.y - y * v.x);
    return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz),
            v.z + w * tz + (x * ty - y * tx)};
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-9f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    // The axis may have any length above the cutoff in Vector3::normalized. For 90 degrees about
    // up, half is 45 degrees and the result is (0, 0.707, 0, 0.707).
    Vector3 n = axis.normalized();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f,
          hz = zDeg * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Rotation matrix entries of R = Ry * Rx * Rz.
    float r12 = 2 * (q.y * q.z - q.w * q.x);
    // r12 is minus the sine of the x angle. Rounding can push it just past 1, where asin would
    // return NaN.
    float sinX = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sinX) > 0.99999f) {
        // Gimbal lock: fold all yaw into y.
        ex = std::asin(sinX);
        float r20 = 2 * (q.x * q.z - q.w * q.y);
        float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        // With x at 90 degrees only y - z can be recovered, and at -90 only y + z: Euler(90, 50,
        // 20) reads back as (90, 30, 0).
        ey = std::atan2(-r20, r00);
        ez = 0;
    } else {
        ex = std::asin(sinX);
        float r10 = 2 * (q.x * q.y + q.w * q.z);
        float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        float r02 = 2 * (q.x * q.z + q.w * q.y);
        float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        // Both arguments carry the same factor cos(ex), which is positive in this branch and so
        // cancels out; the same holds for ez.
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    }
    return {Mathf::Repeat360(ex * Mathf::Rad2Deg), Mathf::Repeat360(ey * Mathf::Rad2Deg),
            Mathf::Repeat360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-9f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-9f) {
        // Looking straight along the up hint: any right axis will do, keep it stable.
        r = Vector3::Cross(Vector3::forward(), f);
        // Reached when up and forward both lie along the z axis, so that both cross products
        // vanish.
        if (r.sqrMagnitude() < 1e-9f) r = Vector3::right();
    }
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves for a component that is large enough to divide by; s is four times that
    // component. A half turn about y has the diagonal (-1, 1, -1), so the m11 branch gives s = 4
    // and q = (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0) {  // take the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches zero and the weights below would lose
    // precision, so a normalized straight blend is used. This also keeps a dot product rounded
    // above 1 away from acos.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
    // acos is coarse near 1, so angles below roughly 0.16 degrees are reported as exactly 0. The
    // largest possible result is 180.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

}  // namespace engine
