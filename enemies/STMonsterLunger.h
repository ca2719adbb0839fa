#pragma once
// A walking monster that lunges at the hero with a short-lived hit box: a follow area it sizes at creation,
// an attack area, the lunge (its sound, the box opened, a push along the facing, the box closed soon after)
// and the cooldown that follows. The thornspike and the scorpion are its two kinds.
#include "enemies/STMonsterWalker.h"
#include "platform/routine/Routine.h"

class STMonsterLunger : public STMonsterWalker {
public:
    STMonsterLunger(WalkForm form, float forwardMomentum);
    STMonsterLunger() : STMonsterLunger(WalkForm{}, 10) {}

    platform::Vec2 m_followRangeSize{1, 1};
    platform::Vec2 m_followRangeOffset{0, 0};
    platform::Vec2 m_attackRangeSize{1, 1};       // as authored; the attack area keeps its own box
    platform::Vec2 m_attackRangeOffset{0, 0};     // as authored
    int m_attackDamage = 15;                      // of the lunge's hit box
    float m_attackForwardMomentum;                // the push of the lunge, not scaled by the mass
    float m_attackColliderDuration = 0.1f;        // seconds the hit box stays open
    float m_attackCooldown = 1;                   // seconds after a lunge before the next
    platform::Ref<platform::GameObject> m_attack; // the lunge's hit box, inactive between lunges
    platform::Ref<platform::BoxCollider2D> m_followRangeCollider;
    platform::Ref<platform::BoxCollider2D> m_attackRangeCollider;
    platform::AssetRef m_audioAttack;

    bool attackIsCooldown() const { return m_attackIsCooldown; }

    void Awake() override;
    void OnResumeAfterHit() override {}
    // Its routines run on: a lunge in progress still closes its hit box.
    void Dead() override;

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    bool m_attackIsCooldown = false;

    void SetAreaActive(platform::BoxCollider2D* area, bool active);
    platform::Routine IAttack();
    platform::Routine IAttackCooldown();
};
