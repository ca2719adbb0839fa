/*
 * Declares the boss's tuning values, clip and event names, and the state its callbacks share. The
 * animation callbacks write m_bodyState, which OnWall and MoveTo read to tell whether a run is
 * under way. m_destination and onCompleted form one order and change together, while m_jumping and
 * m_falling follow the leap from frame to frame.
 */
#pragma once
// Goldhorn, a charging ground boss: it runs up to the hero, shoves with its body and stamps a damaging trail
// along the ground towards the wall; in its second phase the shove is followed by a long jump, a landing
// stamp with the same trail and a gore dash across the arena.
#include <functional>
#include <optional>

#include "bosses/STObjectBoss.h"

namespace platform {
class Collider2D;
}

class STBossGoldhorn : public STObjectBoss {
public:
    // Set from the clip that starts on track 0. A clip without a branch in OnAnimStart, such as
    // skill2, leaves the previous state standing.
    enum class BodyState { Idle = 0, Attack = 1, Move = 2, Jump = 3 };

    static constexpr float M_RANGE_ATTACK = 3.0f;    // the run-in stops this far before the hero
    static constexpr float M_EFFECT_DISTANCE = 1.5f; // ground covered by one trail piece
    // Handed to MoveBody as the tolerance for counting as arrived.
    static constexpr float ARRIVE_DISTANCE = 0.3f;
    static constexpr int PUSH_FRAMES = 5;
    // These names are compared with what the skeleton reports, so they must match its data letter
    // for letter; a mismatch breaks the chain at that clip.
    static constexpr const char* ANIM_APPEAR = "xuat_hien";
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_ATTACK1 = "skill1";
    static constexpr const char* ANIM_ATTACK2 = "skill2";
    static constexpr const char* ANIM_ATTACK3_READY = "skill3_1_ready_at";
    static constexpr const char* ANIM_ATTACK3_JUMP_UP = "skill3_2_up";
    static constexpr const char* ANIM_ATTACK3_JUMP_DOWN = "skill3_3_down";
    static constexpr const char* ANIM_ATTACK3_END = "skill3_4_at_end";
    static constexpr const char* ANIM_ATTACK4_READY = "skill4";
    static constexpr const char* ANIM_ATTACK4_RUN = "skill4_2";
    static constexpr const char* ANIM_HIT = "hit";
    static constexpr const char* ANIM_RUN = "run";
    static constexpr const char* EVENT_ATTACK = "attack";
    static constexpr const char* EVENT_STEP = "step";
    static constexpr const char* EVENT_SHAKE = "shake";
    static constexpr const char* EVENT_LAND = "land";

    // Share of health at or below which the second phase applies: 0.5 means from half health down.
    // At 1, a ratio of 1 already qualifies.
    float m_nextPhaseRatio = 1;
    float m_runSpeed = 8;
    float m_goresSpeed = 10;
    int m_bodyDamage = 10;
    int m_trailDamage = 10;
    // Duration of the whole leap in seconds, whatever distance it ends up covering.
    float m_timeJump = 6;
    float m_rangeJump = 3;
    float m_jumpPower = 10;
    platform::AssetRef m_effectTrail;
    platform::Ref<platform::Collider2D> m_attackArea;
    // Used for the shove's hit test as well as for the trail pieces.
    platform::LayerMask m_targetContactFilter;
    platform::LayerMask m_layerObstacle;
    platform::AssetRef m_audioAppear, m_audioFootsteps, m_audioGeneralImpact, m_audioSkillAttackVoice1,
        m_audioSkillAttackVoice2, m_audioSkillChargeImpact, m_audioSkillChargeVoice, m_audioSkillSlamImpact,
        m_audioSkillSlamVoice, m_hitAudio, m_audioDie;

    bool isNextPhase() const { return m_nextPhaseRatio >= HpRatio(); }
    BodyState bodyStateNow() const { return m_bodyState; }
    int direction() const { return m_direction; }
    // A side of 0 is answered with the left end.
    platform::Vec2 dashEnd(int side) const { return side > 0 ? m_dirRight : m_dirLeft; }
    std::optional<platform::Vec2> destination() const { return m_destination; }

    void Awake() override;
    void FixedUpdate(float dt) override;
    void Update(float dt) override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Dead() override;
    void OnDeadFinish() override;
    void OnAppear() override;
    // Empty on purpose of the flow: the first skill is started by StartBoss.
    void OnReady() override {}
    void Init() override;
    void StartBoss() override;
    // The level's contact relay: the boss ran into a wall.
    void OnWall(const platform::Ref<platform::Collider2D>& other);

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STBossGoldhorn>& t);

private:
    // Runs at most once per order; it is moved out before being called.
    std::function<void()> onCompleted;
    BodyState m_bodyState = BodyState::Idle;
    platform::Vec3 m_baseScale{1, 1, 1};
    platform::Vec3 m_skeletonScale{1, 1, 1};
    // 1 for right, -1 for left; used as a factor in positions and velocities, so it must never be
    // 0.
    int m_direction = 1;
    int m_attackIndex = 0;
    float m_baseSpeed = 8;
    // Ground height taken in Init, used for run-in goals and as the wall fallback.
    float m_lastY = 0;
    // Holds FixedUpdate back until StartBoss.
    bool m_start = false;
    std::optional<platform::Vec2> m_destination;
    platform::Vec2 m_moveDirection;
    platform::Vec2 m_dirRight, m_dirLeft;
    // Kept so that a new shove can stop the one before it.
    platform::RoutineHandle m_pushRotinue;
    platform::Ref<platform::GameObject> m_body;
    platform::Ref<platform::Collider2D> m_collider;
    bool m_jumping = false, m_falling = false;
    // Height in the previous frame of the leap.
    float m_jumpLastY = 0;

    void LookAtPlayer();
    void MoveTo(std::optional<platform::Vec2> destination, bool quiet, std::function<void()> onComplete);
    void StopMove();
    platform::Vec2 WallPoint(int d) const;
    void SetBodyOn(bool on);
    void Stamp();
    void SpawnTrail(const std::shared_ptr<DamageDealerInfo>& record);
    void FirstSkill();
    void ThirdSkill();
    void FourSkill();
    void OnAnimStart(platform::TrackEntry& e);
    void OnAnimComplete(platform::TrackEntry& e);
    void OnAnimEvent(platform::TrackEntry& e, const platform::AnimationEvent& ev);
    platform::Routine IVisible();
    platform::Routine IPush();
    platform::Routine IIdleThen(std::function<void()> next);
};
