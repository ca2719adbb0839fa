#pragma once
// The River boss: a flying drake that fights over six arena points, flying straight between them and
// using the skill it set out for on arrival. First phase: aimed shots from a side, then scouts summoned from
// the top, tethered to it while they live (it cannot be hit meanwhile), then a stun. At or below 40 % of its
// hit points: big shots from a side, plinkies from the top, and two fading dashes across the arena. The
// hero can strike its bullets back.
#include <functional>
#include <optional>
#include <vector>

#include "bosses/BossHelpers.h"
#include "bosses/STObjectBoss.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class CircleCollider2D;
}
class STObjectDealDamage;

class STBossStick : public STObjectBoss {
public:
    enum class BodyState { Normal = 0, Stun = 1 };

    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_IDLE2 = "idle2"; // stunned
    static constexpr const char* ANIM_ATTACK1 = "attack1";
    static constexpr const char* ANIM_ATTACK2 = "attack2";
    static constexpr const char* ANIM_ATTACK3 = "attack3";
    static constexpr const char* ANIM_DEAD = "dead";
    static constexpr const char* ANIM_RUN = "run";
    // Second phase at or below this share of the maximum hit points.
    static constexpr float SECOND_PHASE_RATIO = 0.4f;
    // Arrival within 0.2 m at the base speed (scaled with the speed ratio).
    static constexpr float ARRIVE_DISTANCE = 0.2f;
    static constexpr float DASH_SPEED_RATIO = 2.5f;
    static constexpr float STUN_DRIFT_RATIO = 0.7f;

    float m_moveSpeed = 5; // metres per second; its value at creation is the base speed
    float m_stunTime = 5;  // seconds
    float m_bulletSpeed = 10;
    int m_damage = 10;
    int m_smallBulletDamamge = 10;
    int m_bigBulletDamage = 20;
    int m_waveBulletDamage = 10;
    int m_monsterScoutAmount = 3;
    int m_monsterPlinkyAmount = 6;
    platform::Ref<platform::GameObject> m_portal; // the entrance portal
    platform::Ref<platform::Transform> m_shotPoint;
    platform::AssetRef m_smallBullet, m_bigBullet; // STEnemyBulletAttackable templates
    platform::Ref<STObjectDealDamage> m_waveEffect;
    float m_firstSkillDuration = 3; // seconds before the very first shots
    platform::AssetRef m_childPortal;
    std::vector<platform::AssetRef> m_monsterList; // 0 the scout, 1 the plinky
    platform::AssetRef m_magicLine;
    platform::AssetRef m_audioShoot;
    std::vector<platform::Vec2> monsterSpawnPostitions;
    platform::Vec2 leftPos, rightPos, topPos, bottomPos, upperPos, lowerPos;

    BodyState bodyStateNow() const { return m_bodyState; }
    int currentSkillIndex() const { return m_currentSkillIndex; }
    std::optional<platform::Vec2> destination() const { return m_destination; }
    bool IsSecondPhase() const;
    bool hittable() const;
    std::vector<platform::GameObject*> CurrentMonsters() { return m_summon.Monsters(); }
    size_t magicLineCount() const { return m_magicLines.size(); }

    void Awake() override;
    void FixedUpdate(float dt) override;
    void Dead() override;
    void OnDeadFinish() override;
    void OnAppear() override;
    void Init() override;
    void StartBoss() override;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STBossStick>&) {}

private:
    using Action = std::function<void()>;

    BodyState m_bodyState = BodyState::Normal;
    platform::Vec2 m_baseScale{1, 1}, m_portalScale{1, 1}, m_skeletonScale{1, 1};
    int m_direction = -1;
    bool m_start = false;
    std::optional<platform::Vec2> m_destination;
    platform::Vec2 m_moveDirection;
    PortalSummon m_summon;
    std::vector<platform::Ref<platform::GameObject>> m_magicLines;
    int m_currentSkillIndex = 0;
    bool m_waitingScouts = false; // a scout summon waits for its scouts to fall
    platform::TweenHandle m_fadeTween;
    int m_firstSkillCounter = 0, m_thirdSkillCounter = 0, m_fifthSkillCounter = 0;
    float m_baseSpeed = 5;
    platform::Ref<platform::GameObject> m_body;
    platform::Ref<platform::CircleCollider2D> m_collider;

    void MoveTo(std::optional<platform::Vec2> destination, float ratio);
    void UpdateDirection(int d);
    void StopMove();
    void ReachDestination();
    void NextBehaviour(const Action& firstPhase, const Action& secondPhase);
    void ScheduleFirstSkill(bool firstTime);
    void FirstSkill();
    void StartSecondSkill();
    void SecondSkill();
    void StartThirdSkill();
    void ThirdSkill();
    void StartFourthSkill();
    void FourthSkill();
    void StartFifthSkill();
    void FifthSkill();
    void DashEnd();
    void AppearAfterFifthSkill();
    platform::Vec2 RandomSide() const;
    void Shoot(const platform::AssetRef& bullet);
    void SpawnMonster(size_t templateIndex, int amount);
    void OnMonsterDead(const platform::GameObject* monster);
    void ScoutsDown();
    void Fade(float alpha, float time, float delay, Action completion);
    void SetAlpha(float alpha);
    float Alpha() const;
    void OnAnimEvent(const std::string& name);
    void OnAnimComplete(const std::string& name);

    platform::Routine IVisible();
    platform::Routine IFirstShots();
    platform::Routine IDelayMoveAfterShoot(int nextSkill);
    platform::Routine IDelayDestroyPortal(int skill);
    platform::Routine IStun();
};

EMBER_ENUM_NAMES(STBossStick::BodyState, {"Normal", 0}, {"Stun", 1})
