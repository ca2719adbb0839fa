#pragma once
// A cannon's skeleton that aims at a target by moving its "aim" bone onto it; the barrel follows the bone
// by the skeleton's own constraints.
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class ObjectCanonBallRotate : public platform::Component {
public:
    platform::Ref<platform::SkeletonAnimation> m_skeleton;
    platform::Ref<platform::Transform> m_target;

    void Awake() override;
    void Update(float dt) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    void Aim();
    platform::Bone* m_aimBone = nullptr;
};
