#pragma once
// The thornspike: walks its platform, chases the hero while he is in its follow area, and when he steps into
// its attack area lunges forward with a short-lived hit box; a cooldown follows each lunge.
#include "enemies/STMonsterWalker.h"
#include "platform/routine/Routine.h"

namespace platform {
class TrackEntry;
}

class STMonsterThornspike : public STMonsterWalker {
public:
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_ATTACK = "attack";

    STMonsterThornspike();

    float m_walkSpeed = 3;
    float m_runSpeed = 3;
    platform::Vec2 m_followRangeSize{1, 1};
    platform::Vec2 m_followRangeOffset{0, 0};
    platform::Vec2 m_attackRangeSize{1, 1};   // as authored; the attack area keeps its own box
    platform::Vec2 m_attackRangeOffset{0, 0}; // as authored
    int m_attackDamage = 15;                  // of the lunge's hit box
    float m_attackForwardMomentum = 10;
    float m_attackColliderDuration = 0.1f; // seconds the hit box stays open
    float m_attackCooldown = 1;            // seconds after a lunge before the next
    platform::Ref<platform::BoxCollider2D> m_followRangeCollider;
    platform::Ref<platform::BoxCollider2D> m_attackRangeCollider;
    platform::Ref<platform::GameObject> m_attack; // the lunge's hit box, inactive between lunges
    platform::AssetRef m_audioAttack;

    bool following() const { return m_follow; }
    bool attackIsCooldown() const { return m_attackIsCooldown; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate(float dt) override;
    void OnResumeAfterHit() override {}
    void Dead() override;
    void Attack() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void StartBehaviour() override;
    void PauseBehaviour() override;

    // Sent by the follow area's relay as the hero comes in and goes out.
    void PlayerDetect();
    void PlayerUndetect();

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterThornspike>& t);

private:
    bool m_moving = false;
    bool m_follow = false;
    bool m_playerDetect = false;
    bool m_attackIsCooldown = false;
    bool m_enabledOnce = false;

    void Move(bool follow);
    void SetFollowAreaActive(bool active);
    platform::Routine IAttack();
    platform::Routine IAttackCooldown();
};
