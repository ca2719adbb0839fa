/*
 * Copies a skeleton bone's frame onto this object's transform, with separate switches for
 * position, rotation, scale and mirroring. Follow first calls Resolve, which caches the skeleton
 * and bone index and looks them up again only when their inputs change. It then takes the bone's
 * axes and origin to world space, converts them to the parent's space and writes the chosen parts
 * as local values. The bone must already be posed for the frame, since nothing here updates the
 * skeleton.
 */
#include "platform/anim/BoneFollower.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {
constexpr float RAD_TO_DEG = 180.0f / 3.14159265f;
} // namespace

void BoneFollower::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("skeletonAnimation", skeletonAnimation);
    v.Field("boneName", boneName);
    v.Field("followPosition", followPosition);
    v.Field("followRotation", followRotation);
    v.Field("followScale", followScale);
    v.Field("followSkeletonFlip", followSkeletonFlip);
}

void BoneFollower::Awake() {
    Resolve();
}

bool BoneFollower::Resolve() {
    SkeletonAnimation* s = skeletonAnimation.Get();
    // The search begins at the parent, so a skeleton on this same object is used only when it is
    // assigned explicitly.
    if (!s && gameObject().parent())
        s = gameObject().parent()->GetComponentInParent<SkeletonAnimation>();
    const SkeletonData* data = s ? s->Data() : nullptr;
    // The skeleton, bone name and data pointer together form the cache key. Skeleton data that
    // arrives or is swapped later changes the key and triggers a new lookup; until then the bone
    // index stays -1 without a warning.
    if (s != m_skeleton.Get() || m_resolvedBone != boneName || data != m_resolvedData) {
        m_skeleton = s;
        m_resolvedBone = boneName;
        m_resolvedData = data;
        m_bone = s && s->Data() ? s->Data()->FindBoneIndex(boneName) : -1;
        if (boneName.empty()) {
            // Not set up yet: nothing to say.
        } else if (!s) {
            Log::Once("anim:follower-skeleton:" + std::to_string(GetInstanceID()), LogLevel::Warn, "anim",
                      "BoneFollower on '{0}' has no skeleton to follow", gameObject().name());
        } else if (m_bone < 0 && s->Data()) {
            Log::Once("anim:follower-bone:" + s->Data()->name + ":" + boneName, LogLevel::Warn, "anim",
                      "BoneFollower on '{0}': skeleton '{1}' has no bone '{2}'", gameObject().name(),
                      s->Data()->name, boneName);
        }
    }
    // Both parts matter: a skeleton destroyed since the last lookup reads as null while the cached
    // bone index may still be valid.
    return m_skeleton && m_bone >= 0;
}

bool BoneFollower::Follow() {
    if (!Resolve())
        return false;
    SkeletonAnimation& s = *m_skeleton;
    const platform::Skeleton* sk = s.GetSkeleton();
    if (!sk || size_t(m_bone) >= sk->Bones().size())
        return false;
    const Bone& bone = sk->Bones()[size_t(m_bone)];

    // The bone's frame in world space, then in this object's parent space.
    const Mat34 toWorld = s.SkeletonToWorldMatrix();
    const Vec3 origin = toWorld.MultiplyPoint(Vec3(bone.WorldPosition()));
    // The bone's 2x2 matrix holds its x axis in A, C and its y axis in B, D. They are transformed
    // as directions, so the skeleton's translation affects only the origin.
    const Vec3 xAxis = toWorld.MultiplyVector({bone.A(), bone.C(), 0});
    const Vec3 yAxis = toWorld.MultiplyVector({bone.B(), bone.D(), 0});
    Mat34 world;
    world.m[0][0] = xAxis.x;
    world.m[0][1] = yAxis.x;
    world.m[0][3] = origin.x;
    world.m[1][0] = xAxis.y;
    world.m[1][1] = yAxis.y;
    world.m[1][3] = origin.y;
    world.m[2][3] = origin.z;
    GameObject* parent = gameObject().parent();
    const Mat34 local = parent ? parent->transform().worldToLocalMatrix() * world : world;

    Transform& t = transform();
    const Vec2 lx{local.m[0][0], local.m[1][0]};
    const Vec2 ly{local.m[0][1], local.m[1][1]};
    // A negative determinant means the two axes have opposite handedness, which rotation alone
    // cannot reproduce. With lx = (-1, 0) and ly = (0, 1) it is -1: the angle below becomes 90 -
    // 90 = 0 and x scale turns negative, where reading lx would give a half turn.
    const bool mirrored = lx.x * ly.y - lx.y * ly.x < 0;
    const bool flip = mirrored && followSkeletonFlip;
    if (followPosition) {
        // Only x and y follow the bone; the object keeps its own local z.
        const Vec3 p = t.localPosition();
        t.SetLocalPosition({local.m[0][3], local.m[1][3], p.z});
    }
    if (followRotation) {
        // Mirrored: the object's own x axis is reversed, so its turn is read from the y axis.
        const float angle =
            flip ? std::atan2(ly.y, ly.x) * RAD_TO_DEG - 90 : std::atan2(lx.y, lx.x) * RAD_TO_DEG;
        t.SetLocalRotation(Quat::Euler(0, 0, angle));
    }
    Vec3 scale = t.localScale();
    if (followScale) {
        scale.x = lx.Magnitude();
        scale.y = ly.Magnitude();
    } else {
        // Drops the sign left by an earlier call, so a mirrored skeleton does not flip the object
        // back and forth on alternate frames. The result is discarded when neither scale nor flip
        // is followed.
        scale.x = std::abs(scale.x);
    }
    if (flip)
        scale.x = -scale.x;
    if (followScale || followSkeletonFlip)
        t.SetLocalScale(scale);
    return true;
}

} // namespace platform
