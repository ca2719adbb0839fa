/*
 * Composes, inverts and splits affine matrices, and derives an object's world placement from the
 * local position, rotation and scale it stores. World values are computed on demand by climbing
 * the parent chain; world setters convert their argument into the parent's space and store only
 * local values. The setters end in Touch, which moves on an epoch shared by all transforms. A
 * cached world matrix is reused only while that epoch stands still, so code that writes a local
 * field directly must move it too.
 */
#include "platform/scene/Transform.h"

#include <cmath>

#include "platform/scene/GameObject.h"

namespace platform {

// Needs a unit quaternion: nothing here normalises q, and another length would distort the matrix.
Mat34 Mat34::TRS(Vec3 t, const Quat& q, Vec3 s) {
    Mat34 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float rot[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                       {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                       {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
    float sc[3] = {s.x, s.y, s.z};
    // Scaling the columns makes a point be scaled along its own axes before it is rotated; scaling
    // rows would do it afterwards.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = rot[i][j] * sc[j];
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
}

// The result applies o first, then this matrix. The missing fourth row counts as 0 0 0 1, so only
// the last column picks up this matrix's translation.
Mat34 Mat34::operator*(const Mat34& o) const {
    Mat34 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
            if (j == 3)
                v += m[i][3];
            r.m[i][j] = v;
        }
    }
    return r;
}

Vec3 Mat34::MultiplyPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vec3 Mat34::MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// Divides the cofactors of the 3x3 block by its determinant, then sends the negated translation
// through that inverse. Scale 2 with translation x = 10 gives scale 0.5 and translation -5, so
// world x 14 maps back to 2.
Mat34 Mat34::Inverse() const {
    const float(&a)[3][4] = m;
    float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    Mat34 r;
    // A zero scale collapses the matrix; its inverse is taken as identity rotation so callers stay finite.
    if (std::fabs(det) < 1e-12f) {
        r.m[0][3] = -a[0][3];
        r.m[1][3] = -a[1][3];
        r.m[2][3] = -a[2][3];
        return r;
    }
    float inv = 1.f / det;
    r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
    r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
    r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
    r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
    Vec3 t{a[0][3], a[1][3], a[2][3]};
    for (int i = 0; i < 3; ++i)
        r.m[i][3] = -(r.m[i][0] * t.x + r.m[i][1] * t.y + r.m[i][2] * t.z);
    return r;
}

void Mat34::Decompose(Vec3& t, Quat& q, Vec3& s) const {
    t = Translation();
    Vec3 c0{m[0][0], m[1][0], m[2][0]}, c1{m[0][1], m[1][1], m[2][1]}, c2{m[0][2], m[1][2], m[2][2]};
    s = {c0.Magnitude(), c1.Magnitude(), c2.Magnitude()};
    // A negative determinant means the axes are mirrored, which no rotation can express. Flipping
    // the x column leaves a pure rotation for the quaternion, and s.x keeps the sign. Mirroring
    // along y or z therefore also comes back as negative x scale with a different rotation.
    float det = Vec3::Dot(c0, Vec3::Cross(c1, c2));
    if (det < 0) {
        s.x = -s.x;
        c0 = -c0;
    }
    if (std::fabs(s.x) < 1e-12f || s.y < 1e-12f || s.z < 1e-12f) {
        q = Quat{};
        return;
    }
    c0 = c0 / std::fabs(s.x);
    c1 = c1 / s.y;
    c2 = c2 / s.z;
    float r00 = c0.x, r11 = c1.y, r22 = c2.z;
    float trace = r00 + r11 + r22;
    // Each branch divides by a k built from the largest usable component, so k stays well above
    // zero. A half turn about z has diagonal -1, -1, 1 and trace -1: the last branch gets k = 4, z
    // = 1 and w = 0.
    if (trace > 0) {
        float k = std::sqrt(trace + 1.f) * 2.f;
        q = {(c1.z - c2.y) / k, (c2.x - c0.z) / k, (c0.y - c1.x) / k, 0.25f * k};
    } else if (r00 > r11 && r00 > r22) {
        float k = std::sqrt(1.f + r00 - r11 - r22) * 2.f;
        q = {0.25f * k, (c1.x + c0.y) / k, (c2.x + c0.z) / k, (c1.z - c2.y) / k};
    } else if (r11 > r22) {
        float k = std::sqrt(1.f + r11 - r00 - r22) * 2.f;
        q = {(c1.x + c0.y) / k, 0.25f * k, (c2.y + c1.z) / k, (c2.x - c0.z) / k};
    } else {
        float k = std::sqrt(1.f + r22 - r00 - r11) * 2.f;
        q = {(c2.x + c0.z) / k, (c2.y + c1.z) / k, 0.25f * k, (c0.y - c1.x) / k};
    }
    q = q.Normalized();
}

// The version tells followers that this transform was written; the epoch also invalidates the
// cached matrices of its descendants, whose versions do not change.
void Transform::Touch() {
    ++m_version;
    HierarchyChanged();
}

void Transform::SetLocalPosition(Vec3 p) {
    m_localPosition = p;
    Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
    m_localRotation = q.Normalized();
    Touch();
}
void Transform::SetLocalScale(Vec3 s) {
    m_localScale = s;
    Touch();
}

Mat34 Transform::localToWorldMatrix() const {
    // The epoch starts at 1 and m_worldEpoch at 0, so the first read always computes. The
    // recursion below fills the ancestors' caches as well, which siblings then reuse.
    if (m_worldEpoch == s_epoch)
        return m_world;
    Mat34 local = Mat34::TRS(m_localPosition, m_localRotation, m_localScale);
    Transform* p = parent();
    m_world = p ? p->localToWorldMatrix() * local : local;
    m_worldEpoch = s_epoch;
    return m_world;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->localToWorldMatrix().MultiplyPoint(m_localPosition) : m_localPosition;
}

// Under a parent at x = 10 with scale 2, world x 14 is stored as local 2.
void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    m_localPosition = p ? p->worldToLocalMatrix().MultiplyPoint(world) : world;
    Touch();
}

Quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * m_localRotation : m_localRotation;
}

// Only the parents' rotations are undone; their scales, mirroring included, play no part.
void Transform::SetRotation(const Quat& world) {
    Transform* p = parent();
    m_localRotation = (p ? p->rotation().Inverse() * world : world).Normalized();
    Touch();
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vec3::Scale(p->lossyScale(), m_localScale) : m_localScale;
}

void Transform::Translate(Vec3 delta, Space space) {
    // The delta is turned by the world rotation but not scaled, so its length is in world units in
    // both spaces.
    if (space == Space::Self)
        delta = rotation() * delta;
    SetPosition(position() + delta);
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    gameObject().SetParent(p ? &p->gameObject() : nullptr, worldPositionStays);
}

} // namespace platform
