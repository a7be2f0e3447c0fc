/*
 * Does the heavier arithmetic behind the engine's vectors, quaternions, matrices and colours.
 * Degrees come in at the public calls and are turned to radians just before the trigonometry.
 * Rotations built from an axis or from Euler angles are quaternions, which rotate vectors directly
 * or are baked into a column-major matrix with translation and scale. The Euler composition order
 * and the extraction formulas are a matched pair, so changing one means changing the other.
 * Nothing here keeps state between calls, and degenerate input mostly falls back to zero or
 * identity.
 */
#include "engine/core/Math.h"

#include <cstdlib>
#include <cstring>

namespace keldra::engine {

float Vec2::Angle(Vec2 a, Vec2 b) {
    float denominator = std::sqrt(a.SquaredLength() * b.SquaredLength());
    // A zero-length direction has no angle, so it reports 0 instead of dividing by zero.
    if (denominator < 1e-15f) return 0;
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
    // NaN.
    float cosine = Clamp(Dot(a, b) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * RAD_TO_DEG;
}

float Vec2::SignedAngle(Vec2 a, Vec2 b) {
    float angle = Angle(a, b);
    // The cross product is negative when b lies clockwise of a: (1,0) to (0,-1) gives -1, hence
    // -90. Exactly opposite directions give a cross of 0 and come out as +180.
    return Cross(a, b) < 0 ? -angle : angle;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    // A quaternion stores half the angle: 90 degrees about z becomes (0, 0, 0.707, 0.707).
    float half = degrees * DEG_TO_RAD * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDegrees, float yDegrees, float zDegrees) {
    Quat qx = AngleAxis(xDegrees, {1, 0, 0});
    Quat qy = AngleAxis(yDegrees, {0, 1, 0});
    Quat qz = AngleAxis(zDegrees, {0, 0, 1});
    // The rightmost factor acts first, so the order is z, x, y. EulerAngles relies on exactly this
    // product.
    return qy * qx * qz;
}

Quat Quat::FromTo(Vec3 from, Vec3 to) {
    Vec3 a = from.Normalized();
    Vec3 b = to.Normalized();
    float d = Vec3::Dot(a, b);
    // For opposite directions both the cross product and 1 + d vanish, leaving nothing to
    // normalise. Any axis perpendicular to a gives a valid half turn.
    if (d < -0.999999f) {
        Vec3 axis = Vec3::Cross({1, 0, 0}, a);
        // When a itself lies along x, the first cross product is close to zero, so y is used
        // instead.
        if (axis.SquaredLength() < 1e-6f) axis = Vec3::Cross({0, 1, 0}, a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    // The cross product and 1 + cosine are the half-angle quaternion scaled by twice the
    // half-angle's cosine, so normalising is enough and no trigonometry is needed. From x to y
    // this is (0, 0, 1, 1), which becomes 90 degrees about z.
    return Quat{c.x, c.y, c.z, 1 + d}.Normalized();
}

Quat Quat::Normalized() const {
    float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length < 1e-12f) return Identity();
    return {x / length, y / length, z / length, w / length};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negation are the same rotation. Flipping b when the dot product is
    // negative makes the blend take the shorter arc.
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    // Nearly equal rotations make sinTheta tiny and the divisions below unstable, so they are
    // blended linearly and brought back to unit length.
    if (cosine > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(cosine);
    float sinTheta = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Expanded form of q * v * inverse(q), with fewer multiplications. It holds for unit quaternions
// only.
Vec3 Quat::Rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

namespace {
// Brings an angle into [0, 360). fmod keeps the sign of its input, so -90 stays -90 and then
// becomes 270. Values within a hair of a full turn snap to 0, so rounding noise around zero does
// not show up as 359.99999.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    if (wrapped >= 359.9999f) wrapped = 0;
    return wrapped;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
    // Inverse of qy * qx * qz.
    float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    if (std::fabs(sinX) >= 0.99999f) {
        // Looking straight up or down: z and y turn about the same axis, so put it all in y.
        ex = std::copysign(PI / 2, sinX);
        // Doubling atan2 can give up to a full turn either way, which WrapDegrees folds back.
        ey = 2.0f * std::atan2(y, w);
        ez = 0;
    } else {
        // The branch above keeps sinX strictly inside -1 to 1, so asin cannot return NaN. A pitch
        // of -30 is reported as 330 after wrapping.
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (x * z + w * y), 1 - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1 - 2.0f * (x * x + z * z));
    }
    return {WrapDegrees(ex * RAD_TO_DEG), WrapDegrees(ey * RAD_TO_DEG), WrapDegrees(ez * RAD_TO_DEG)};
}

// Builds translation * rotation * scale, so a point is scaled first, then rotated, then moved.
// Each of the first three columns is a rotated axis times its scale; q must be unit length or the
// axes are distorted.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = (2 * (xy + wz)) * s.x;
    r.m[2] = (2 * (xz - wy)) * s.x;
    r.m[3] = 0;
    r.m[4] = (2 * (xy - wz)) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = (2 * (yz + wx)) * s.y;
    r.m[7] = 0;
    r.m[8] = (2 * (xz + wy)) * s.z;
    r.m[9] = (2 * (yz - wx)) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

// Element (row, column) sits at m[column * 4 + row]. The right-hand matrix applies first, which is
// why placement is written parent * local.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[column * 4 + k];
            r.m[column * 4 + row] = sum;
        }
    }
    return r;
}

// Treats p as having w = 1 and ignores the bottom row, so it suits affine matrices and not
// projections.
Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column, but scale still applies, so a unit direction may not stay
// unit length.
Vec3 Mat4::TransformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Cofactor method: inv is filled with the transposed cofactors, then divided by the determinant.
// The signs and indices form one pattern, so a change to a single term breaks the result.
Mat4 Mat4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing cofactors already computed.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A determinant this small returns r as constructed, which is identity, with no signal to the
    // caller. The limit is absolute: a uniform scale of 1e-7 has a determinant of 1e-21 and lands
    // here.
    if (std::fabs(det) < 1e-20f) return r;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
    return r;
}

bool Color::FromHex(const char* text, Color& out) {
    if (text == nullptr || text[0] != '#') return false;
    size_t length = std::strlen(text + 1);
    if (length != 6 && length != 8) return false;
    // Alpha starts at 255 so the six-digit form is opaque.
    unsigned values[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < length / 2; ++i) {
        unsigned value = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[1 + i * 2 + k];
            int digit = (c >= '0' && c <= '9')   ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
            // Returning before out is assigned leaves the caller's colour untouched on bad text.
            if (digit < 0) return false;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        values[i] = value;
    }
    // Maps 0-255 to 0-1: "#FF8000" gives 255, 128, 0 and so about (1, 0.502, 0, 1).
    out = {values[0] / 255.0f, values[1] / 255.0f, values[2] / 255.0f, values[3] / 255.0f};
    return true;
}

}  // namespace keldra::engine
