#pragma once
// The Soul keeper: a floating summoner that never moves. It summons the monsters of its current phase row,
// hides behind a shield while any of them lives, is stunned for the row's stun time when the last one falls,
// and then summons again, or, when its hit points crossed into a new row meanwhile, releases soul creeps
// through portals and fires aimed shots until the creeps grow up.
#include <string>
#include <vector>

#include "bosses/BossHelpers.h"
#include "bosses/STObjectBoss.h"

namespace platform {
class BoxCollider2D;
}

enum class MonsterActionType { Ground = 0, Fly = 1 };
EMBER_ENUM_NAMES(MonsterActionType, {"Ground", 0}, {"Fly", 1})

// One monster of a phase row: placed on the floor below its point (Ground) or at it (Fly).
struct MonsterSummon {
    MonsterActionType type = MonsterActionType::Ground;
    platform::AssetRef monster; // a template carrying an STObjectMonster
    void VisitFields(platform::FieldVisitor& v) {
        v.Field("type", type);
        v.Field("monster", monster);
    }
};

// One phase of the fight: reachable once current / maximum hit points is at most ratioPhase.
struct NextPhaseBoss {
    std::string phaseName; // the designer's label
    float ratioPhase = 1;
    float timeStun = 4; // seconds of stun after this row's monsters die
    std::vector<MonsterSummon> monsterSummon;
    void VisitFields(platform::FieldVisitor& v) {
        v.Field("phaseName", phaseName);
        v.Field("ratioPhase", ratioPhase);
        v.Field("timeStun", timeStun);
        v.Field("monsterSummon", monsterSummon);
    }
};

class STBossSoulKeeper : public STObjectBoss {
public:
    enum class BodyState { Idle = 0, Attack = 1, Summon = 2, Defense = 3, Stun = 4 };

    static constexpr float M_TIME_ZOOM_SHIELD = 0.5f; // seconds the shield takes to grow
    static constexpr const char* ANIM_APPEAR = "xuathien";
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_STUN = "stun";
    static constexpr const char* ANIM_ATTACK1 = "skill1"; // soul creeps
    static constexpr const char* ANIM_ATTACK2 = "skill2"; // shield
    static constexpr const char* ANIM_ATTACK3 = "skill3"; // phase summon
    static constexpr const char* ANIM_ATTACK4 = "skill4"; // aimed shot
    static constexpr const char* ANIM_DEAD = "dead";
    static constexpr const char* ANIM_HIT = "hit";
    static constexpr const char* EVENT_ATTACK = "attack";
    static constexpr const char* EVENT_SHAKE = "shake";
    // Message that turns a soul creep into a grown flyer.
    static constexpr const char* MESSAGE_GROW_UP = "OnGrowUp";

    std::vector<NextPhaseBoss> m_skillSpawn; // row 0 is the first phase
    int m_bodyDamage = 10;                   // the body, and the shield while touched
    int m_bulletDamage = 10;
    float m_bulletSpeed = 8;             // metres per second
    float m_timeGrowUpBoneFly = 3;       // the shooting window lasts this + 2 seconds
    float m_timeDelayShootBullet = 0.2f; // idle between two shots, seconds
    float m_timeDelayShieldDamage = 0.5f;
    int m_densitySoulCreep = 3;
    platform::Ref<platform::Transform> m_shotPoint;
    platform::AssetRef m_objectBullet;
    platform::Ref<platform::BoxCollider2D> m_areaSummonSoul, m_areaSummonEntity;
    platform::Ref<platform::GameObject> m_effectShield;
    platform::AssetRef m_effectBeatWall, m_childPortal, m_soulCreep;
    platform::LayerMask m_layerMask; // obstacles and floor
    platform::AssetRef m_audioAppear, m_audioDie, m_audioShoot, m_audioShield, m_audioSummonEntity,
        m_audioSummonSoul, m_hitAudio;

    int currentPhase() const { return m_currentPhase; }
    bool immortal() const { return m_immortal; }
    bool hasNextPhase() const { return m_hasNextPhase; }
    bool hasShoot() const { return m_hasShoot; }
    BodyState bodyStateNow() const { return m_bodyState; }
    // The phase monsters and soul creeps still alive.
    std::vector<platform::GameObject*> CurrentMonsters();
    std::vector<platform::GameObject*> CurrentSouls() { return m_souls.Monsters(); }

    void Awake() override;
    void Update(float dt) override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Dead() override;
    void OnDeadFinish() override;
    void OnAppear() override;
    void OnReady() override {}
    void Init() override;
    void StartBoss() override;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STBossSoulKeeper>&) {}

private:
    BodyState m_bodyState = BodyState::Idle;
    platform::Vec2 m_baseScale{1, 1}, m_skeletonScale{1, 1}, m_shieldScale{1, 1};
    int m_currentPhase = 0;
    bool m_immortal = false;
    bool m_hasNextPhase = false;
    bool m_hasShoot = false;
    std::vector<platform::Ref<platform::GameObject>> m_currentMonsters;
    PortalSummon m_souls; // the soul creeps of the last soul summon and their portals
    std::vector<platform::Vec2> m_cacheSpawnPosition;
    platform::Ref<platform::GameObject> m_body;
    platform::RoutineHandle m_stun;

    const NextPhaseBoss* CurrentRow() const;
    void OnAnimStart(const std::string& name);
    void OnAnimEvent(const std::string& name, const std::string& event);
    void OnAnimComplete(const std::string& name);
    void OnMonsterDead(const platform::GameObject* monster);
    void SpawnEntity();
    void SpawnSoul();
    std::vector<platform::Vec2> FreePoints(const platform::BoxCollider2D& area, int count);
    void ActiveShield(bool active);
    void RaiseShield();
    void AllMonstersDown();
    void UpdatePhase();
    void Shoot();
    void RefreshAllSkill();

    platform::Routine IVisible();
    platform::Routine IStun();
    platform::Routine IGrowUpBoneFly();
    platform::Routine IDelayAttackBullet();
};

EMBER_ENUM_NAMES(STBossSoulKeeper::BodyState, {"Idle", 0}, {"Attack", 1}, {"Summon", 2}, {"Defense", 3},
                 {"Stun", 4})
