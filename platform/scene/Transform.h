#pragma once
// Position, rotation and scale of an object relative to its parent. Negative x scale mirrors the subtree
// (facing); right() and up() come from rotation only and ignore the scale sign.
#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace platform {

// Affine 3x4 matrix (rotation-scale block and translation).
struct Mat34 {
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    static Mat34 TRS(Vec3 t, const Quat& r, Vec3 s);
    Mat34 operator*(const Mat34& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    Mat34 Inverse() const;
    Vec3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
    // Splits into translation, rotation and scale; a mirrored matrix gets a negative x scale.
    void Decompose(Vec3& t, Quat& r, Vec3& s) const;
};

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vec3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 p);
    Quat localRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 localScale() const { return m_localScale; }
    void SetLocalScale(Vec3 s);

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    // Product of the scales up the chain (exact without rotated, non-uniformly scaled ancestors).
    Vec3 lossyScale() const;

    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

    Mat34 localToWorldMatrix() const;
    Mat34 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vec3 TransformVector(Vec3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vec3 TransformDirection(Vec3 v) const { return rotation() * v; }
    void Translate(Vec3 delta, Space space = Space::Self);

    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // Bumped by every write to this transform (and re-parenting), so followers can see changes cheaply.
    uint64_t Version() const { return m_version; }

    // Any write to any transform or any change of a parent link moves the scene's transform epoch on; world
    // matrices computed at an epoch stay valid until it moves (drawing reads every world matrix, most of them
    // several times, between two frames of logic).
    static void HierarchyChanged() { ++s_epoch; }
    static uint64_t HierarchyEpoch() { return s_epoch; }

private:
    friend class Scene;
    friend class GameObject;
    void Touch();
    static inline uint64_t s_epoch = 1;
    mutable uint64_t m_worldEpoch = 0;
    mutable Mat34 m_world;
    Vec3 m_localPosition{};
    Quat m_localRotation{};
    Vec3 m_localScale{1, 1, 1};
    uint64_t m_version = 0;
};

} // namespace platform
