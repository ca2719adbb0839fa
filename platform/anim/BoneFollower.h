#pragma once
// Moves its object onto a bone of a skeleton every frame after the skeleton's world transform is updated:
// weapons in a hand, hit boxes on a limb, effects on a boss's bone. Usually a child of the skeleton's object.
#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Component.h"

namespace platform {

class BoneFollower : public Component {
public:
    // Null: the nearest SkeletonAnimation on the parents (never this object's own).
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string boneName;
    bool followPosition = true;
    bool followRotation = true;
    bool followScale = false; // the bone's world scale, as the bone is drawn
    // A mirrored skeleton mirrors this object too (negative local x scale) instead of only turning it.
    bool followSkeletonFlip = true;

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

    // Places the object on the bone now; the animation system calls it after every skeleton update. False
    // when the skeleton or the bone is missing (logged once).
    bool Follow();
    SkeletonAnimation* Skeleton() const { return m_skeleton.Get(); }

private:
    bool Resolve();
    Ref<SkeletonAnimation> m_skeleton;
    std::string m_resolvedBone;
    const SkeletonData* m_resolvedData = nullptr; // the bone index belongs to this data
    int m_bone = -1;
};

} // namespace platform
