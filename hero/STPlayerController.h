#pragma once
// The hero's controller: turns the seven control actions and the level's events into hero behaviour under a
// five-state machine (Other, Hurt, Fight, Dash, Lock), and moves the hero's rigid body. Running, jumping,
// wall sliding and falling all happen in Other; the animator carries the finer presentation states.
//
// Movement is velocity-driven: each fixed step writes the body's velocity from the run (or dash) velocity,
// the wall kick and the fight slow-down, and senses ground (the feet collider's overlaps) and walls (a thin
// box cast beside the body). Gravity is the physics engine's. While the hero exists the 2D physics advances
// once per rendered frame.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/DamageDealerInfo.h"
#include "level/LevelEnums.h"
#include "platform/math/Vector.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

class STPlayerStats;
class Weapon;

class STPlayerController : public platform::Component {
public:
    // Fixed values.
    static constexpr int M_MAX_AIR_JUMP = 1;
    static constexpr int M_MAX_AIR_DASH = 1;
    static constexpr platform::Vec2 M_FACE_BOX{0.1f, 0.6f};
    static constexpr platform::Vec2 M_FACE_BOX_OFFSET{0.35f, 0.5f};
    static constexpr float FACE_PROBE_DISTANCE = 0.1f;
    // A walking hero steps up edges this high (metres): plates, button bases, a plank above the last.
    static constexpr float MAX_STEP_HEIGHT = 0.25f;
    static constexpr float GROUND_JUMP_LOCK = 0.167f; // seconds
    static constexpr float FALLING_THRESHOLD = -0.1f; // vertical speed below which the grace periods apply
    // Slack of the grace periods (seconds): game time is a sum of frame times, so 0.05 s after a frame is
    // a hair past three 60 Hz frames, and the third would be lost without it.
    static constexpr double GRACE_EPSILON = 1e-4;
    static constexpr float IMMUNITY_BLINK_TIME = 1.5f; // seconds of blinking after a hurt
    static constexpr const char* KEY_FIRST_BOSS_KILLED = "first-boss-killed";

    // Attack rhythm (seconds).
    float m_timeSaveCombo = 1;
    float m_timeBetweenAttacks = 0.3f;
    // Movement tuning: world units and seconds.
    float m_moveSpeed = 10;
    float m_jumpSpeed = 10;
    float m_fightMoveRatio = 0.2f;
    float m_lastTimeJumpFromGround = 0.05f;
    float m_lastTimeJumpFromWall = 0.05f;
    float m_baseKnockbackStrength = 20;
    float m_baseKnockbackTime = 0.25f;
    bool m_activeWall = false;
    float m_wallKnockbackStrength = 10;
    float m_wallKnockbackTime = 0.1f;
    float m_wallStick = 1; // at least 1
    float m_wallBreakStrength = 10;
    float m_wallBackStrength = 20;
    float m_wallBackSpeed = 2;
    bool m_activeDash = false;
    float m_dashSpeed = 20;
    float m_dashTimeDuration = 0.5f;
    float m_dashTimeIdle = 1;

    // Designer references.
    platform::LayerMask m_groundLayer; // what the feet stand on (triggers never count)
    platform::LayerMask m_wallLayer;
    platform::Ref<platform::Rigidbody2D> m_physicBody;
    platform::Ref<platform::Collider2D> m_botBox; // the feet collider

    // Commands and the machine.
    MoveDirection m_moveDirection = MoveDirection::None; // accepted walking direction
    MoveDirection m_moveInput = MoveDirection::None;     // held on the controls, even when refused
    bool m_lockChangeFaceDirection = false;
    bool m_bonusFight = false;
    bool m_activeFightInput = false;
    bool m_canRepeatFight = false;
    bool m_canDash = true;
    bool m_canAttack = true;
    std::shared_ptr<DamageDealerInfo> m_hitCache;

    // Motion state.
    platform::Vec3 m_baseScale{1, 1, 1};
    float m_baseVelocX = 0;
    float m_extendVelocityX = 0;
    float m_velocityXMultiplier = 1;
    int m_airJumpCounter = M_MAX_AIR_JUMP;
    int m_airDashCounter = M_MAX_AIR_DASH;
    bool m_groundJumped = false;
    bool m_ignoreVelocity = false;
    double m_firstTimeLeaveGround = 0;
    double m_firstTimeLeaveWall = 0;
    double m_firstTimeWall = 0;
    MoveDirection m_lastWallDirection = MoveDirection::None;

    // Derived.
    bool m_isDead() const;
    bool m_stop() const { return InState(STPlayerState::Lock); }
    bool m_hurting() const { return InState(STPlayerState::Hurt); }
    bool m_dashing() const { return InState(STPlayerState::Dash); }
    bool m_fighting() const { return InState(STPlayerState::Fight); }
    int m_faceDirection() const;
    Weapon* m_weapon() const;
    STPlayerState State() const;

    // Control handlers.
    void OnMoveLeft() { OnMove(MoveDirection::Left); }
    void OnMoveRight() { OnMove(MoveDirection::Right); }
    void OnMoveStop();
    void OnFight();
    void OnFightExit();
    void OnJump();
    void OnDash();
    // Level and hit-point events.
    void OnHurt(const std::shared_ptr<DamageDealerInfo>& info);
    void OnImmunity(bool active, bool fromHit);
    void OnRevive(std::optional<platform::Vec2> savePoint);
    void OnTeleport(platform::Vec3 destination);
    void OnMaskTeleClosed(platform::Vec3 destination);
    void OnFinish(platform::Vec2 start, platform::Vec2 finish);
    void OnActiveInput(bool active);
    void OnEquipWeapon(const std::string& skin);

    // Messages.
    void OnWeaponHit();
    void OnWeaponRepeat();
    void OnHitStart();
    void OnFlip();
    void OnSlideStart();
    void WallKnockback();
    void OnBounce(platform::Vec2 velocity);
    void RenewDash();
    void OnActivateDash(bool active);

    void UpdateMove(bool isFlip);
    void UpdateFaceDirection();
    void Knockback(platform::Vec2 sourcePosition, float knockbackStrength, float time);

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate(float dt) override;
    void Update(float dt) override;
    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STPlayerController>& t);
    // A line-cast platform asks the hero to ride along with `parent` (empty: back to the level).
    void OnSetParent(platform::Transform* parent);

private:
    bool InState(STPlayerState s) const;
    bool Transition(STPlayerState target);
    bool Reenter(STPlayerState state);
    void BuildMachine();
    void OnMove(MoveDirection d);
    void OnDead();
    bool Grounded() const;
    bool OnWall() const;
    void SenseWall(float vy);
    // The run velocity the motor writes this step, or none while something else moves the body.
    std::optional<float> RunVelocityX() const;
    void StepUpLowEdge(float dt);
    void StayOnMovingGround();
    // Metres per second along x that the ground under the feet carries its load (a running belt).
    float GroundDriftX() const;
    void StopRoutine(platform::RoutineHandle& handle);

    // State actions.
    void EnterFight();
    void ExitFight();
    void EnterHurt();
    void ExitHurt();
    void EnterDash();
    void ExitDash();
    void EnterLock();

    platform::Routine IImmunity(bool fromHit);
    platform::Routine ICombo();
    platform::Routine IAttackDelay();
    platform::Routine IRevive();
    platform::Routine IFinish();
    platform::Routine IGroundJump();
    platform::Routine IClimb();
    platform::Routine IDash();
    platform::Routine IDashRefesh();
    platform::Routine IBounce();
    platform::Routine IIgnoreVelocity(float time);

    platform::Ref<STPlayerStats> m_stats;
    bool m_machineBuilt = false;
    bool m_ownsPhysicsMode = false;
    std::vector<platform::Collider2D*> m_groundBuffer; // the feet query's result, reserved once
    platform::Ref<platform::Collider2D> m_groundHit;   // first ground overlap of the last step
    std::vector<platform::RaycastHit2D> m_wallHits;
    std::vector<platform::Collider2D*> m_stepBuffer; // what the feet stand on when an edge is probed

    platform::RoutineHandle m_timerImmunity, m_timerCombo, m_timerDash, m_timerAttackDelay, m_timerRevive,
        m_timerFinish, m_timerGroundJump, m_timerIgnoreVelocity, m_timerClimb, m_timerBounce;
    MoveDirection m_climbInput = MoveDirection::None; // the direction held when the running wall kick began

    // A change of the held direction ends a wall kick at once: the hero runs as the new input says from
    // this frame on, not after the kick's next physics step.
    void EndWallKickFor(MoveDirection input);
};
