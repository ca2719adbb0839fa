/*
 * Converts the target's world position into the skeleton's own space and writes it to the bone
 * found in Awake, once there and again on each Update; nothing moves until skeleton, target and
 * bone all exist.
 */
#include "level_objects/ObjectCanonBallRotate.h"

#include "platform/anim/Skeleton.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using namespace platform;

void ObjectCanonBallRotate::VisitFields(FieldVisitor& v) {
    v.Field("m_skeleton", m_skeleton);
    v.Field("m_target", m_target);
}

void ObjectCanonBallRotate::Awake() {
    if (SkeletonAnimation* s = m_skeleton.Get())
        if (Skeleton* skeleton = s->GetSkeleton())
            m_aimBone = skeleton->FindBone("aim");
    Aim();
}

void ObjectCanonBallRotate::Update(float) {
    Aim();
}

void ObjectCanonBallRotate::Aim() {
    SkeletonAnimation* s = m_skeleton.Get();
    const Transform* target = m_target.Get();
    if (!s || !target || !m_aimBone || !s->GetSkeleton())
        return;
    const Vec3 local = s->transform().InverseTransformPoint(target->position());
    const Skeleton& skeleton = *s->GetSkeleton();
    // The skeleton's scale carries its mirroring: at scaleX -1 a target at local x 2 puts the bone
    // at x -2.
    m_aimBone->x = local.x * skeleton.scaleX;
    m_aimBone->y = local.y * skeleton.scaleY;
}
