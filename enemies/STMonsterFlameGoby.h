#pragma once
// The fire hopper: it sits still until the hero enters its area, then crouches and leaps in an arc (towards
// him, one time in three away), and on landing shakes the ground and lobs a fire bullet to each side. It
// rests, then leaps again while he stays. A leap into a wall stops dead.
#include <string>

#include "enemies/STMonsterWalker.h"
#include "platform/anim/AnimationState.h"

class STMonsterFlameGoby : public STMonsterWalker {
public:
    STMonsterFlameGoby();

    int m_bulletDamage = 10;
    float m_bulletHeight = 10;  // metres of the bullets' arc above their target point
    float m_bulletDistance = 3; // metres from the hopper to each bullet's target point
    float m_jumpDistance = 3;   // horizontal speed of the leap, metres per second
    float m_jumpForce = 30;     // vertical speed of the leap, metres per second
    float m_attackCooldown = 5; // seconds after a landing before the next leap
    platform::Vec2 m_activeRangeSize{1, 1};
    platform::Vec2 m_activeRangeOffset;
    float m_shakeCameraDistance = 10;
    platform::Ref<platform::BoxCollider2D> m_activeRangeCollider;
    platform::AssetRef m_bullet;
    platform::Ref<platform::Transform> m_shotPoint;
    platform::AssetRef m_audioHitWall, m_audioLanding;
    std::string m_animReadyAtk, m_animUp, m_animDown, m_animAtkEnd, m_animHit, m_animIdle;

    bool attackAvailable() const { return m_isAtkAvaliable; }
    bool playerInRange() const { return m_playerInRange; }
    bool leaping() const { return m_jumpCoroutine.running(); }
    // The leap's direction for a draw in [0, 3): the facing, reversed when the draw is 2.
    int LeapDirection(int draw) const { return draw == 2 ? -m_direction : m_direction; }

    void Awake() override;
    void FixedUpdate(float dt) override;
    void OnResumeAfterHit() override {}
    void Attack() override;
    void AttackComplete() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void PlayerOutRange(const platform::Ref<platform::Collider2D>& other) override;
    void StartBehaviour() override;
    void PauseBehaviour() override;

    void VisitFields(platform::FieldVisitor& v) override;

private:
    bool m_playerInRange = false;
    bool m_isAtkAvaliable = true;
    platform::RoutineHandle m_jumpCoroutine;

    void OnAnimComplete(platform::TrackEntry& entry);
    void Leap();
    void WallTest();
    void Land();
    void SetRangeActive(bool on);
    void Play(const std::string& animation, bool loop);
    platform::Routine IEJumpToPlayer();
};
