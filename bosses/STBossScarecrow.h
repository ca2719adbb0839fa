#pragma once
// The Scarecrow, a fast melee boss: it dashes at the hero leaving afterimages, cuts twice with its scythe
// when the hero comes within reach, stands idle a moment and summons minion scarecrows through portals; every
// hit a minion takes is passed on to the boss. It enters through a portal of its own.
#include "bosses/BossHelpers.h"
#include "bosses/STObjectBoss.h"

namespace platform {
class BoxCollider2D;
class Collider2D;
class SkeletonGhostRenderer;
} // namespace platform

class STBossScarecrow : public STObjectBoss {
public:
    enum class BodyState { Idle = 0, Move = 1, Attack = 2 };

    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_ATTACK = "attack";
    static constexpr const char* ANIM_DASH = "dash";
    static constexpr const char* ANIM_SKILL_1 = "skill_1";
    static constexpr float TURN_DISTANCE = 1; // closer to the hero than this in x, the dash keeps its way
    static constexpr float DASH_GHOST_INTERVAL = 0.1f;
    static constexpr float CUT_GHOST_INTERVAL = 0.001f;
    static constexpr int CUTS_BEFORE_SUMMON = 2;

    float m_moveSpeed = 0;
    int m_scytheDamage = 20;
    int m_bodyDamage = 10;
    int m_maxMonsterSpawn = 3;
    float m_idleTime = 2;
    int m_maxGhostDash = 5;
    int m_maxGhostAttack = 15;
    platform::AssetRef m_childPortal;
    platform::Ref<platform::GameObject> m_portal;
    platform::Ref<platform::GameObject> m_detectArea;
    platform::Ref<platform::Collider2D> m_attackArea;
    platform::Ref<platform::BoxCollider2D> m_summonArea;
    platform::LayerMask m_playerLayer;
    platform::AssetRef m_boyTemplate;
    platform::Ref<platform::SkeletonGhostRenderer> m_skeletonGhost;
    platform::AssetRef m_audioCut, m_audioSummon;

    BodyState currentState() const { return m_currentState; }
    int direction() const { return m_direction; }
    int cutsSinceSummon() const { return m_firstSkillCounter; }
    std::vector<platform::GameObject*> minions() { return m_summon.Monsters(); }

    void Awake() override;
    void FixedUpdate(float dt) override;
    void Dead() override;
    void OnDeadFinish() override;
    void OnAppear() override;
    void Init() override;
    void StartBoss() override;
    // The reach zone's relay: the hero came within reach of the scythe.
    void ReachPlayer(const platform::Ref<platform::Collider2D>& other);

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STBossScarecrow>& t);

private:
    platform::Vec3 m_baseScale{1, 1, 1};
    platform::Vec3 m_portalScale{1, 1, 1};
    platform::Vec3 m_skeletonScale{1, 1, 1};
    int m_direction = 1;
    int m_currentSkillIndex = 0;
    int m_firstSkillCounter = 0;
    bool m_start = false;
    BodyState m_currentState = BodyState::Idle;
    PortalSummon m_summon;

    void LookAtPlayer();
    void Ghosts(bool on, float interval);
    void ScheduleFirstSkill();
    void Move();
    void FirstSkill();
    void ScheduleSecondSkill();
    void SpawnMonster();
    void StopBody();
    void OnAnimComplete(platform::TrackEntry& e);
    void OnAnimEvent(platform::TrackEntry& e, const platform::AnimationEvent& ev);
    platform::Routine IVisible();
    platform::Routine IDashNextFrame();
    platform::Routine ISummon();
};
