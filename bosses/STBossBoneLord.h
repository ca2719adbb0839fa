/*
 * Declares a boss that hooks into STObjectBoss through overridden life-cycle methods and keeps its
 * progress in private fields. Public fields hold the tunable numbers, references and assets with
 * their defaults, while small getters expose run state without letting callers change it. Work is
 * split between animation callbacks, coroutines that can wait across frames, and plain actions
 * such as throwing or charging. The phase is not stored: it is worked out from the current health
 * ratio whenever it is asked for.
 */
#pragma once
// The Bone Lord, a large skeletal boss with a fixed skill chain: a fan of stones thrown at the hero,
// burrowing and following the hero underground, rising again (in its second phase with stones thrown to
// both sides), a stone rain over the arena together with monsters summoned through portals, and a charge to
// the wall; then the chain starts over, faster in the second phase.
#include <optional>

#include "bosses/BossHelpers.h"
#include "bosses/STObjectBoss.h"

namespace platform {
// Forward declarations are enough here because the colliders appear only as Ref arguments; code
// that uses their members needs the full definitions.
class BoxCollider2D;
class Collider2D;
} // namespace platform

class STBossBoneLord : public STObjectBoss {
public:
    enum class BodyState { Idle = 0, Attack = 1, Move = 2, Summon = 3, Run = 4 };

    // These are plain character pointers, so == between two of them compares addresses. Compare
    // them with a std::string, as with a track's animation name, to match the text.
    static constexpr const char* ANIM_APPEAR = "xuathien";
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_ATTACK1 = "skill_1";
    static constexpr const char* ANIM_ATTACK2_BURROWED_DOWN = "skill_2_1";
    static constexpr const char* ANIM_ATTACK2_MOVE_UNDERGROUND = "skill_2_2";
    static constexpr const char* ANIM_ATTACK2_RISE_UP = "skill_2_3";
    static constexpr const char* ANIM_ATTACK3 = "skill_3";
    static constexpr const char* ANIM_DEAD = "dead";
    static constexpr const char* ANIM_RUN = "run";
    static constexpr const char* EVENT_ATTACK = "attack";
    static constexpr const char* EVENT_DONE = "done";
    static constexpr const char* EVENT_SHAKE = "shake";
    static constexpr const char* EVENT_GROWL = "growl";
    static constexpr int RAIN_DRAWS = 101;

    float m_nextPhaseRatio = 1;
    float m_timeScaleAnimNextPhase = 1.3f;
    float m_moveSpeed = 5;
    int m_damage = 10;
    int m_bulletDamage = 10;
    int m_rainStoneDamage = 5;
    float m_followTargetUndergroundTime = 3;
    float m_rainStoneTime = 5;
    float m_waitFinishSkill3Time = 2;
    int m_densityBullet = 3;
    int m_densityRainStone = 20;
    int m_densityStoneRiseUp = 2;
    float m_rainStoneGravity = 2;
    int m_maxMonsterSpawn = 3;
    float m_maxBulletHeight = 5;
    platform::Ref<platform::GameObject> m_portal;
    platform::Ref<platform::Transform> m_shotPoint;
    platform::AssetRef m_objectBullet;
    platform::Ref<platform::BoxCollider2D> m_areaRain, m_areaSummon;
    platform::AssetRef m_childPortal;
    platform::AssetRef m_monster;
    platform::LayerMask m_layerMask;
    platform::AssetRef m_appearSlam, m_appearVoice, m_groundDig, m_groundDigVoice, m_meteorCallSlam,
        m_meteorCallVoice, m_meteorTossVoice, m_hitAudio;

    // Computed from health on each call and not latched, so health rising above the ratio would
    // turn it false again. With a ratio of 0.5 it holds at half health and below; the default of 1
    // already holds at full health, where HpRatio is 1.
    bool isNextPhase() const { return m_nextPhaseRatio >= HpRatio(); }
    BodyState bodyStateNow() const { return m_bodyState; }
    int direction() const { return m_direction; }
    float currentTimeScale() const { return m_currentTimeScale; }
    // The list is returned by value, so adding or removing entries in it does not touch m_summon.
    // The pointers are raw and keep no monster alive, so fetch the list again rather than storing
    // it.
    std::vector<platform::GameObject*> monsters() { return m_summon.Monsters(); }
    // The stone fan's landing points against a hero at `hero`: one per stone.
    std::vector<platform::Vec2> FanTargets(platform::Vec2 hero) const;

    void Awake() override;
    void FixedUpdate(float dt) override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Dead() override;
    void OnDeadFinish() override;
    void OnAppear() override;
    // Deliberately empty: overriding it replaces whatever the base class would do at this point.
    void OnReady() override {}
    void Init() override;
    void StartBoss() override;

    void VisitFields(platform::FieldVisitor& v) override;

private:
    BodyState m_bodyState = BodyState::Idle;
    platform::Vec3 m_baseScale{1, 1, 1};
    platform::Vec3 m_skeletonScale{1, 1, 1};
    int m_direction = 1;
    float m_baseSpeed = 5;
    float m_baseTimeScale = 1;
    float m_currentTimeScale = 1;
    bool m_start = false;
    // Being optional keeps "no destination" distinct from the valid point (0, 0), so test it
    // before reading the value.
    std::optional<platform::Vec2> m_destination;
    platform::Vec2 m_moveDirection;
    PortalSummon m_summon;
    std::vector<platform::Vec2> m_cacheSpawnPosition;
    platform::Ref<platform::GameObject> m_body;
    platform::Ref<platform::Collider2D> m_collider;
    platform::Ref<platform::GameObject> m_audioGroundDig;

    void UpdateDirection(int d);
    void FaceHero();
    void MoveTo(std::optional<platform::Vec2> destination, float ratio);
    void StopMove();
    platform::Vec2 FindWallMove() const;
    void SetBodyOn(bool on);
    void Vibrate();
    void ThrowStone();
    void RiseUpThrowStone(int n);
    void RainStone();
    void SpawnMonster();
    void Charge();
    void OnAnimStart(platform::TrackEntry& e);
    void OnAnimComplete(platform::TrackEntry& e);
    void OnAnimEvent(platform::TrackEntry& e, const platform::AnimationEvent& ev);
    platform::Routine IVisible();
    platform::Routine IIdleThen(int nextStep);
    platform::Routine IUnderground();
    // The point is taken by value because a coroutine copies its parameters into its own frame; a
    // reference to a caller's local could dangle once the routine waits.
    platform::Routine IRainStone(platform::Vec2 at, float delay);
    platform::Routine IWaitThenCharge();
    void RunStep(int step);
};
