#pragma once
// The soul scarecrow: once woken it dashes at the hero leaving a ghost trail, slashes with its scythe when
// its detect area reaches him, dashes and slashes once more, then stands facing him for m_idleTime seconds
// before the next cycle. Asleep (its behaviour never started) it stands still.
#include "enemies/STObjectMonster.h"
#include "platform/math/Vector.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/routine/Routine.h"

namespace platform {
class Collider2D;
class SkeletonGhostRenderer;
} // namespace platform

class STMonsterSoulScarecrow : public STObjectMonster {
public:
    enum class BodyState { Idle = 0, Move = 1, Attack = 2 };

    static constexpr const char* ANIM_DASH = "dash";
    static constexpr const char* ANIM_ATTACK = "attack";
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr float TRAIL_DASH = 0.1f;    // seconds between ghosts while dashing
    static constexpr float TRAIL_SLASH = 0.001f; // a ghost every frame through the slash
    static constexpr int SLASHES_PER_CYCLE = 2;

    float m_moveSpeed = 0;
    int m_scytheDamage = 20;
    int m_bodyDamage = 10;
    float m_idleTime = 2;
    platform::Ref<platform::Collider2D> m_detectArea;
    platform::Ref<platform::Collider2D> m_attackArea;
    platform::LayerMask m_playerLayer;
    platform::Ref<platform::SkeletonGhostRenderer> m_skeletonGhost;
    platform::Ref<platform::GameObject> m_activeObject;
    platform::AssetRef m_audioCut;

    BodyState currentState() const { return m_currentState; }
    int direction() const { return m_direction; }
    int firstSkillCounter() const { return m_firstSkillCounter; }

    void Awake() override;
    void OnEnable() override;
    void Update(float dt) override;
    void OnResumeAfterHit() override {}
    void Dead() override;
    void OnDeadFinish() override;
    void StartBehaviour() override;

    // Sent by the detect area's relay as the hero comes in.
    void ReachPlayer();

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterSoulScarecrow>& t) {
        t.Method("ReachPlayer", &STMonsterSoulScarecrow::ReachPlayer);
    }

private:
    BodyState m_currentState = BodyState::Idle;
    platform::Vec2 m_baseScale{1, 1};
    int m_direction = 1;
    int m_firstSkillCounter = 0;
    bool m_enabledOnce = false;
    bool m_started = false; // its cycle runs only once something started it
    platform::Ref<platform::GameObject> m_bodyChild;

    void LookAtPlayer();
    void StopMove();
    void Move(const char* animMove);
    void FirstSkill();
    void Strike();
    void OnAttackComplete();
    void SetDetectActive(bool on);
    void Trail(bool on, float interval = TRAIL_DASH);
    platform::Routine ScheduleFirstSkill();
    platform::Routine IRefreshSkill();
};

EMBER_ENUM_NAMES(STMonsterSoulScarecrow::BodyState, {"Idle", 0}, {"Move", 1}, {"Attack", 2})
