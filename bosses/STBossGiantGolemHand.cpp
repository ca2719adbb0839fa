/*
 * Carries out single orders for one hand: play a clip, tint, move, switch the hit box, die. Start
 * prepares the bounding box, then looks up the striking collider and switches it off, so the hand
 * strikes nothing until ActivateCollider(true). One handle holds the current move, and MoveTo,
 * Dead and OnDestroy each kill it first. Missing references or clips turn a call into nothing.
 */
#include "bosses/STBossGiantGolemHand.h"

#include "enemies/BodyBoundingBox.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

void STBossGiantGolemHand::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_skeleton", m_skeleton);
    v.Field("m_hitBox", m_hitBox);
    v.Field("m_boundingBox", m_boundingBox);
}

// Keeps the collider once found. While the hit box is empty the search is repeated on the next
// ActivateCollider call.
void STBossGiantGolemHand::FindCollider() {
    if (!m_collider)
        if (GameObject* box = m_hitBox.Get())
            m_collider = box->GetComponent<Collider2D>();
}

void STBossGiantGolemHand::Start() {
    if (BodyBoundingBox* box = m_boundingBox.Get())
        box->SetupCollider();
    FindCollider();
    ActivateCollider(false);
}

void STBossGiantGolemHand::OnDestroy(DestroyReason) {
    m_moveTween.Kill();
}

void STBossGiantGolemHand::SetAnimation(const std::string& name, bool loop) {
    if (SkeletonAnimation* anim = m_skeleton.Get(); anim && anim->HasAnimation(name))
        anim->SetAnimation(0, name, loop);
}

void STBossGiantGolemHand::SetColor(float r, float g, float b, float a) {
    if (SkeletonAnimation* anim = m_skeleton.Get())
        anim->color = Color(r, g, b, a);
}

void STBossGiantGolemHand::MoveTo(Vec3 destination, float duration, std::function<void()> onComplete,
                                  std::function<void()> onUpdate) {
    // The old move must end before its handle is replaced, or two tweens could write the same
    // position.
    m_moveTween.Kill();
    m_moveTween = TransformTweens::Move(transform(), destination, duration);
    if (onUpdate)
        m_moveTween.OnUpdate(std::move(onUpdate));
    if (onComplete)
        m_moveTween.OnComplete(std::move(onComplete));
}

void STBossGiantGolemHand::Dead(const std::string& animation) {
    // Killed ahead of the clip check, so the hand stops even when the death clip is missing.
    m_moveTween.Kill();
    if (SkeletonAnimation* anim = m_skeleton.Get(); anim && anim->HasAnimation(animation))
        anim->SetAnimation(0, animation, false);
}

void STBossGiantGolemHand::ActivateCollider(bool on) {
    FindCollider();
    if (Collider2D* c = m_collider.Get())
        c->SetEnabled(on);
}

bool STBossGiantGolemHand::colliderOn() const {
    const Collider2D* c = m_collider.Get();
    return c && c->enabled();
}
