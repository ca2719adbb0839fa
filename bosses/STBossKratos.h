#pragma once
// The Warrior: a running melee boss in a hero skin (character "4" with weapon "w6"). It runs at the hero,
// stops when its detection zone touches the hero and plays a combo whose "attack" events hurt the hero
// inside a hit area per animation. Below a share of its hit points it cycles three combos, one a jump
// attack whose landing sends a damage trail along the ground; the end of any cutscene transition starts
// its next second-phase combo, and in its first phase each hit can fire a level trigger key.
#include <array>
#include <string>
#include <vector>

#include "bosses/STObjectBoss.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {
class Collider2D;
}

class STBossKratos : public STObjectBoss {
public:
    enum class BodyState { Idle = 0, Move = 1, Attack = 2 };

    static constexpr const char* ANIM_APPREAR = "idle";
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_RUN = "run";
    static constexpr const char* EVENT_ATTACK = "attack";
    static constexpr const char* SKIN = "4";
    static constexpr const char* WEAPON_SKIN = "w6";
    // The jump attack waits at most this long for the ground (seconds of game time).
    static constexpr float MAX_AIR_SECONDS = 3;
    // The air watch gives the hero this long to leave the ground (seconds of game time).
    static constexpr float AIR_WATCH_SECONDS = 1;

    std::string m_startSecondPhaseKey; // fired on the trigger bus by hits in the first phase
    float m_runSpeed = 6;              // metres per second
    int m_trailDamage = 10;
    float m_secondPhaseFriction = 0.5f; // first phase while current / maximum hit points is at least this
    float m_idleBetweenAttackTime = 2;  // seconds
    float m_idleBetweenSecondSkillTime = 0.5f;
    float m_attackSlipForceX = 10;
    float m_jumpForce = 20;
    platform::Ref<platform::Collider2D> m_collider; // the body
    platform::AssetRef m_trailTemplate;
    platform::LayerMask m_playerLayer; // what the hit areas may report (triggers included)
    platform::LayerMask m_wallLayer;
    platform::Ref<platform::Collider2D> m_detectPlayerCollider;
    std::vector<std::string> m_jumpAnims;   // 0 take-off, 1 rise (loop), 2 turn over, 3 fall (loop)
    std::vector<std::string> m_attackAnims; // 0 in the air, 1 and 2 on the ground, 3 and 4 openers
    std::vector<platform::Ref<platform::Collider2D>> m_hitPlayerArea; // by attack animation
    std::vector<int> m_damagesBySkill;
    std::vector<platform::AssetRef> m_audiosBySkill, m_audioVoiceBySkill;
    platform::AssetRef m_audioTrail;

    BodyState currentState() const { return m_currentState; }
    int direction() const { return m_direction; }
    int secondPhaseSkillCounter() const { return m_secondPhaseSkillCounter; }
    bool fightOnAir() const { return m_fightOnAir; }
    bool detectingPlayerOnAir() const { return m_detectingPlayerOnAir; }
    bool isFirstPhase() const;
    size_t trailCount() const { return m_trails.size(); }

    // The detection zone's relay: the hero's collider touched it.
    void ReachPlayer(const platform::Ref<platform::Collider2D>& other);

    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void FixedUpdate(float dt) override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Dead() override;
    void OnDeadFinish() override;
    void OnAppear() override;
    void Init() override;
    void StartBoss() override;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STBossKratos>& t);

private:
    platform::Vec2 m_baseScale{1, 1};
    int m_direction = 1;
    bool m_start = false;
    BodyState m_currentState = BodyState::Idle;
    int m_secondPhaseSkillCounter = 0;
    bool m_fightOnAir = false;
    std::vector<platform::Ref<platform::GameObject>> m_trails;
    bool m_detectingPlayerOnAir = false;
    float m_baseGravityScale = 1;
    bool m_freezing = false;   // the death freeze holds the game still
    int m_cutsceneResumes = 0; // cutscene endings that sent the boss into a combo

    void MoveToPlayer();
    void UpdateDirection(int d);
    void StopMoveX();
    void Idle();
    platform::RaycastHit2D WallRay(platform::Vec2 from, platform::Vec2 direction, float distance) const;
    bool IsWalled() const;
    bool IsGrounded() const;
    void OnCutScene(bool isFull, float duration, bool finish);
    void NextSecondPhaseCombo(bool fromCutscene);
    void OnAnimEvent(const std::string& name, const std::string& event);
    void HitPlayer(size_t k);
    void SlipForward();
    void SpawnTrail();
    void LoopIdle();
    // Sets `name` on track 0 and answers its length in seconds, to wait; an empty or unknown name plays
    // nothing and takes no time. The designer's arrays are read by index only where they reach.
    float PlayOnce(const std::string& name, bool loop);
    float PlayAttack(size_t k);
    float PlayJump(size_t k, bool loop);

    platform::Routine IVisible();
    platform::Routine IGroundCombo(std::array<size_t, 3> attacks, bool pauseFirst, bool stopAtEnd);
    platform::Routine FirstSkill();
    platform::Routine SecondSkill();
    platform::Routine ThirdSkill();
    platform::Routine EvaluatePlayerOnAir();
    platform::Routine ITrailSpreadOut();
    platform::Routine IDelayCutsceneEnd();
    platform::Routine IResumeAfterInterrupt();
};

EMBER_ENUM_NAMES(STBossKratos::BodyState, {"Idle", 0}, {"Move", 1}, {"Attack", 2})
