#include "hero/STPlayerController.h"

#include <any>
#include <cmath>

#include "core/ConfigLoader.h"
#include "core/GameUtils.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "hero/STGameController.h"
#include "hero/STGameModel.h"
#include "hero/STPlayerStats.h"
#include "hero/Weapon.h"
#include "level/GameController.h"
#include "level/InputController.h"
#include "level/LevelManager.h"
#include "platform/app/Runner.h"
#include "platform/log/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/message/Message.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/SurfaceEffector2D.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"

using namespace platform;
using S = STPlayerState;

namespace {
constexpr const char* kTag = "hero";

int Sign(MoveDirection d) {
    return static_cast<int>(d);
}
} // namespace

void STPlayerController::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_timeSaveCombo", m_timeSaveCombo);
    v.Field("m_timeBetweenAttacks", m_timeBetweenAttacks);
    v.Field("m_moveSpeed", m_moveSpeed);
    v.Field("m_jumpSpeed", m_jumpSpeed);
    v.Field("m_fightMoveRatio", m_fightMoveRatio);
    v.Field("m_lastTimeJumpFromGround", m_lastTimeJumpFromGround);
    v.Field("m_lastTimeJumpFromWall", m_lastTimeJumpFromWall);
    v.Field("m_baseKnockbackStrength", m_baseKnockbackStrength);
    v.Field("m_baseKnockbackTime", m_baseKnockbackTime);
    v.Field("m_activeWall", m_activeWall);
    v.Field("m_wallKnockbackStrength", m_wallKnockbackStrength);
    v.Field("m_wallKnockbackTime", m_wallKnockbackTime);
    v.Field("m_wallStick", m_wallStick);
    v.Field("m_wallBreakStrength", m_wallBreakStrength);
    v.Field("m_wallBackStrength", m_wallBackStrength);
    v.Field("m_wallBackSpeed", m_wallBackSpeed);
    v.Field("m_activeDash", m_activeDash);
    v.Field("m_dashSpeed", m_dashSpeed);
    v.Field("m_dashTimeDuration", m_dashTimeDuration);
    v.Field("m_dashTimeIdle", m_dashTimeIdle);
    v.Field("m_groundLayer", m_groundLayer);
    v.Field("m_wallLayer", m_wallLayer);
    v.Field("m_physicBody", m_physicBody);
    v.Field("m_botBox", m_botBox);
}

void STPlayerController::OnSetParent(Transform* parent) {
    if (!parent)
        if (LevelManager* manager = Scene::Get().FindObjectOfType<LevelManager>())
            if (GameObject* level = manager->level())
                parent = &level->transform();
    if (transform().parent() != parent)
        transform().SetParent(parent, true);
}

void STPlayerController::Reflect(TypeBuilder<STPlayerController>& t) {
    t.Method("OnWeaponHit", &STPlayerController::OnWeaponHit)
        .Method("SetParent", &STPlayerController::OnSetParent)
        .Method("OnWeaponRepeat", &STPlayerController::OnWeaponRepeat)
        .Method("OnHitStart", &STPlayerController::OnHitStart)
        .Method("OnFlip", &STPlayerController::OnFlip)
        .Method("OnSlideStart", &STPlayerController::OnSlideStart)
        .Method("WallKnockback", &STPlayerController::WallKnockback)
        .Method("OnBounce", &STPlayerController::OnBounce)
        .Method("RenewDash", &STPlayerController::RenewDash)
        .Method("OnActivateDash", &STPlayerController::OnActivateDash);
}

// ---- Derived state

bool STPlayerController::InState(S s) const {
    const STPlayerStats* stats = m_stats.Get();
    return stats && stats->fsm && stats->fsm->IsInState(s);
}

S STPlayerController::State() const {
    const STPlayerStats* stats = m_stats.Get();
    return stats && stats->fsm ? stats->fsm->State() : S::Other;
}

bool STPlayerController::m_isDead() const {
    return STGameModel::hp() <= 0;
}

int STPlayerController::m_faceDirection() const {
    return transform().localScale().x >= 0 ? 1 : -1;
}

Weapon* STPlayerController::m_weapon() const {
    const STPlayerStats* stats = m_stats.Get();
    return stats ? stats->weapon.Get() : nullptr;
}

bool STPlayerController::Transition(S target) {
    STPlayerStats* stats = m_stats.Get();
    return stats && stats->fsm && GameUtils::Transition(*stats->fsm, target);
}

bool STPlayerController::Reenter(S state) {
    STPlayerStats* stats = m_stats.Get();
    return stats && stats->fsm && stats->fsm->IsInState(state) && stats->fsm->Request(state);
}

bool STPlayerController::Grounded() const {
    const STPlayerStats* stats = m_stats.Get();
    return stats && stats->isGround();
}

bool STPlayerController::OnWall() const {
    const STPlayerStats* stats = m_stats.Get();
    return stats && stats->isWall();
}

void STPlayerController::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
    handle = RoutineHandle();
}

// ---- Life cycle

void STPlayerController::Awake() {
    // The hero's motion is written once per rendered frame; the world must advance at the same rate.
    // Casts already skip colliders that contain their start, which the wall probe relies on.
    m_ownsPhysicsMode = true;
    Physics2D::SetSimulationMode(SimulationMode2D::PerFrame);
    m_activeDash = Storage::Current().GetInt(KEY_FIRST_BOSS_KILLED, 0) != 0;
    m_stats = GetComponent<STPlayerStats>();
    if (!m_physicBody)
        m_physicBody = GetComponent<Rigidbody2D>();
    m_groundBuffer.reserve(1);

    STGameController::InstallHooks();
    Listen(MainController::equipWeaponEvent, [this](const std::string& skin) { OnEquipWeapon(skin); });
    Listen(InputController::leftAction, [this] { OnMoveLeft(); });
    Listen(InputController::rightAction, [this] { OnMoveRight(); });
    Listen(InputController::releaseMove, [this] { OnMoveStop(); });
    Listen(InputController::fightAction, [this] { OnFight(); });
    Listen(InputController::fightExitAction, [this] { OnFightExit(); });
    Listen(InputController::jumpAction, [this] { OnJump(); });
    Listen(InputController::dashAction, [this] { OnDash(); });
    Listen(STGameController::hitPlayerEvent,
           [this](const std::shared_ptr<DamageDealerInfo>& info) { OnHurt(info); });
    Listen(STGameController::updatePlayerImmunityEvent, [this](bool a, bool h) { OnImmunity(a, h); });
    Listen(GameController::loadSavePointEvent, [this](std::optional<Vec2> p) { OnRevive(p); });
    Listen(GameController::teleportEvent, [this](Vec3 d) { OnTeleport(d); });
    Listen(GameController::maskTeleClosedEvent, [this](Vec3 d) { OnMaskTeleClosed(d); });
    Listen(GameController::finishEvent, [this](Vec2 s, Vec2 f) { OnFinish(s, f); });
    Listen(GameController::activeInputEvent, [this](bool a) { OnActiveInput(a); });
    m_baseScale = transform().localScale();
    STGameController::UpdatePlayerHp(STGameModel::MaxHp());

    // The runner's summary and trace carry the hero while it exists.
    Ref<STPlayerController> self(this);
    auto fields = [self]() -> nlohmann::json {
        const STPlayerController* c = self.Get();
        if (!c)
            return nullptr;
        const Vec3 p = c->transform().position();
        const Rigidbody2D* body = c->m_physicBody.Get();
        const Vec2 v = body ? body->velocity() : Vec2();
        const Weapon* weapon = c->m_weapon();
        return {{"x", p.x},
                {"y", p.y},
                {"vx", v.x},
                {"vy", v.y},
                {"hp", STGameModel::hp()},
                {"state", GameUtils::NameOf(c->State())},
                {"weapon", weapon ? nlohmann::json(weapon->gameObject().name()) : nlohmann::json(nullptr)}};
    };
    Runner::SetStateField("hero", fields);
    Runner::SetTraceField("hero", fields);
}

void STPlayerController::OnEnable() {
    if (m_machineBuilt)
        return;
    m_machineBuilt = true;
    BuildMachine();
    const ConfigLoader* config = ConfigLoader::Instance();
    if (const WeaponConfig* w =
            config ? config->config.GetWeaponBySkinName(MainModel::CurrentWeapon()) : nullptr)
        MainController::EquipWeapon(w->weaponName);
}

void STPlayerController::OnDestroy(DestroyReason) {
    Runner::SetStateField("hero", [] { return nlohmann::json(nullptr); });
    Runner::SetTraceField("hero", [] { return nlohmann::json(nullptr); });
    if (m_ownsPhysicsMode)
        Physics2D::SetSimulationMode(SimulationMode2D::FixedStep);
}

void STPlayerController::BuildMachine() {
    STPlayerStats* stats = m_stats.Get();
    if (!stats) {
        Log::Error(kTag, "The hero '{0}' has no STPlayerStats; it cannot act", gameObject().name());
        return;
    }
    auto fsm = std::make_shared<STPlayerStats::Machine>(S::Other);
    auto& other = fsm->Configure(S::Other);
    GameUtils::SetTransition(other, S::Other, S::Fight);
    GameUtils::SetTransition(other, S::Other, S::Hurt);
    GameUtils::SetTransition(other, S::Other, S::Dash);
    GameUtils::SetTransition(other, S::Other, S::Lock);
    other.OnEntry([this] { m_canRepeatFight = true; });

    auto& fight = fsm->Configure(S::Fight);
    GameUtils::SetTransition(fight, S::Fight, S::Other);
    GameUtils::SetTransition(fight, S::Fight, S::Hurt);
    GameUtils::SetTransition(fight, S::Fight, S::Lock);
    fight.OnEntry([this] { EnterFight(); }).OnExit([this] { ExitFight(); });

    auto& hurt = fsm->Configure(S::Hurt);
    GameUtils::SetTransition(hurt, S::Hurt, S::Other);
    GameUtils::SetTransition(hurt, S::Hurt, S::Lock);
    hurt.OnEntry([this] { EnterHurt(); }).OnExit([this] { ExitHurt(); });

    auto& dash = fsm->Configure(S::Dash);
    GameUtils::SetTransition(dash, S::Dash, S::Other);
    GameUtils::SetTransition(dash, S::Dash, S::Hurt);
    GameUtils::SetTransition(dash, S::Dash, S::Lock);
    dash.OnEntry([this] { EnterDash(); }).OnExit([this] { ExitDash(); });

    auto& lock = fsm->Configure(S::Lock);
    GameUtils::SetTransition(lock, S::Lock, S::Other);
    lock.OnEntry([this] { EnterLock(); });

    stats->fsm = fsm;
    fsm->Start();
}

// ---- State actions

void STPlayerController::EnterFight() {
    m_bonusFight = false;
    m_canRepeatFight = false;
    m_velocityXMultiplier = m_fightMoveRatio;
    if (STPlayerStats* stats = m_stats.Get())
        stats->Fight();
    // The hero may still creep and turn at the reduced speed.
    if (m_moveInput != MoveDirection::None)
        UpdateMove(true);
    Weapon* weapon = m_weapon();
    if (!weapon)
        return;
    weapon->ResetDefault();
    if (!weapon->hasStrain && weapon->ComboCount() > 1) {
        StopRoutine(m_timerCombo);
        weapon->ComboUpdate();
        return;
    }
    if (weapon->hasStrain && m_activeFightInput) {
        weapon->Strain();
        return;
    }
    weapon->Fight();
    StopRoutine(m_timerAttackDelay);
    m_timerAttackDelay = StartCoroutine(IAttackDelay());
}

void STPlayerController::ExitFight() {
    m_velocityXMultiplier = 1;
    if (STPlayerStats* stats = m_stats.Get())
        stats->SetIsFight(false);
    m_lockChangeFaceDirection = false;
    UpdateFaceDirection();
    if (Weapon* weapon = m_weapon())
        weapon->CancelStrainIfNeeded();
    StopRoutine(m_timerCombo);
    m_timerCombo = StartCoroutine(ICombo());
}

void STPlayerController::EnterHurt() {
    if (Weapon* weapon = m_weapon())
        weapon->CancelStrainIfNeeded();
    m_bonusFight = false;
    if (Weapon* weapon = m_weapon())
        weapon->ResetCombo();
    if (m_isDead()) {
        OnDead();
        return;
    }
    if (STPlayerStats* stats = m_stats.Get())
        stats->Hurt();
}

void STPlayerController::ExitHurt() {
    if (STPlayerStats* stats = m_stats.Get()) {
        stats->SetIsHurt(false);
        stats->SetSpeedX(0);
    }
    m_moveDirection = MoveDirection::None;
    // The run from before the hit ends with the hurt: a direction still held starts it again next frame,
    // and nothing else would stop it (the stop command ignores a hero whose direction is already none).
    m_baseVelocX = 0;
}

void STPlayerController::EnterDash() {
    if (!Grounded())
        m_airDashCounter -= 1;
    if (STPlayerStats* stats = m_stats.Get())
        stats->Dash();
    StopRoutine(m_timerDash);
    m_timerDash = StartCoroutine(IDash());
}

void STPlayerController::ExitDash() {
    StopRoutine(m_timerDash);
    STPlayerStats* stats = m_stats.Get();
    if (stats)
        stats->SetIsDash(false);
    if (m_moveInput != MoveDirection::None) {
        m_moveDirection = m_moveInput;
        UpdateMove(true);
    } else {
        m_baseVelocX = 0;
        if (stats)
            stats->SetSpeedX(0);
    }
    m_timerDash = StartCoroutine(IDashRefesh());
}

void STPlayerController::EnterLock() {
    m_baseVelocX = 0;
    if (Rigidbody2D* body = m_physicBody.Get())
        body->SetVelocityX(0);
}

// ---- Commands

void STPlayerController::EndWallKickFor(MoveDirection input) {
    if (!m_timerClimb.running() || input == m_climbInput)
        return;
    StopRoutine(m_timerClimb);
    m_timerClimb = RoutineHandle();
    m_extendVelocityX = 0;
    if (m_hurting() || m_stop())
        return;
    m_baseVelocX = m_moveSpeed * float(Sign(input));
    if (Rigidbody2D* body = m_physicBody.Get())
        body->SetVelocityX(m_baseVelocX * m_velocityXMultiplier);
}

void STPlayerController::OnMove(MoveDirection d) {
    m_moveInput = d;
    EndWallKickFor(d);
    if (m_stop() || m_dashing() || m_ignoreVelocity)
        return;
    if (m_moveDirection == d)
        return;
    if (const Weapon* weapon = m_weapon(); weapon && weapon->Straining())
        return;
    STPlayerStats* stats = m_stats.Get();
    const MoveDirection previous = m_moveDirection;
    const bool wasMoving = stats && stats->isMove;
    m_moveDirection = d;
    // A running hero turns when its run-turn animation ends ("OnFlip"); a standing one turns at once.
    UpdateMove(!wasMoving || previous == MoveDirection::None);
    if (stats)
        stats->Flip();
}

void STPlayerController::OnMoveStop() {
    m_moveInput = MoveDirection::None;
    EndWallKickFor(MoveDirection::None);
    if (m_stop() || m_dashing())
        return;
    if (m_moveDirection == MoveDirection::None)
        return;
    m_moveDirection = MoveDirection::None;
    if (STPlayerStats* stats = m_stats.Get())
        stats->SetSpeedX(0);
    m_baseVelocX = 0;
}

void STPlayerController::OnFight() {
    if (m_stop())
        return;
    m_activeFightInput = true;
    // Nothing would ever end a swing without a weapon to play it.
    Weapon* weapon = m_weapon();
    if (!weapon)
        return;
    if (m_canRepeatFight && m_canAttack) {
        if (m_fighting())
            Reenter(S::Fight);
        else
            Transition(S::Fight);
        return;
    }
    if (m_fighting()) {
        const int steps = weapon->ComboCount();
        if (steps < 2 || weapon->ComboIndex() < steps - 1)
            m_bonusFight = true;
    }
}

void STPlayerController::OnFightExit() {
    m_activeFightInput = false;
    if (m_stop())
        return;
    Weapon* weapon = m_weapon();
    if (weapon && weapon->hasStrain && weapon->Straining()) {
        Log::Debug(kTag, "exit");
        weapon->Fight();
    }
}

void STPlayerController::OnDash() {
    if (m_stop() || !m_activeDash || m_ignoreVelocity)
        return;
    const bool grounded = Grounded();
    if (grounded && !m_canDash)
        return;
    if (!grounded && m_airDashCounter <= 0)
        return;
    Transition(S::Dash);
}

void STPlayerController::OnJump() {
    if (m_hurting())
        return;
    Rigidbody2D* body = m_physicBody.Get();
    STPlayerStats* stats = m_stats.Get();
    if (!body || !stats)
        return;
    const Vec2 v = body->velocity();
    if (m_timerBounce.running()) {
        StopRoutine(m_timerBounce);
        m_ignoreVelocity = false;
    }
    const double now = Time::time();
    const bool grounded = stats->isGround();
    const bool onWall = stats->isWall();
    const Collider2D* groundHit = m_groundHit.Get();
    const bool standing = grounded && (!groundHit || body->IsTouching(*groundHit));
    const bool falling = v.y < FALLING_THRESHOLD;
    const bool groundGrace =
        falling && now - m_firstTimeLeaveGround <= m_lastTimeJumpFromGround + GRACE_EPSILON;
    const bool wallGrace = falling && now - m_firstTimeLeaveWall <= m_lastTimeJumpFromWall + GRACE_EPSILON;
    const bool groundLike = standing || onWall || groundGrace || wallGrace;

    if (m_stop() || m_ignoreVelocity)
        return;
    if (groundLike && m_groundJumped)
        return;
    if (!groundLike && m_airJumpCounter < 1)
        return;

    if (m_dashing())
        Transition(S::Other);
    if (Weapon* weapon = m_weapon(); m_fighting() && weapon && weapon->Straining()) {
        weapon->CancelStrainIfNeeded();
        Transition(S::Other);
    }
    if (!standing && !onWall) {
        if (groundGrace)
            m_firstTimeLeaveGround = 0;
        else if (wallGrace)
            m_firstTimeLeaveWall = 0;
    }
    if (groundLike) {
        StopRoutine(m_timerGroundJump);
        m_timerGroundJump = StartCoroutine(IGroundJump());
    } else {
        m_airJumpCounter -= 1;
    }
    const int index = groundLike ? 0 : 1;
    stats->Jump(index);
    if (onWall && !grounded) {
        StopRoutine(m_timerClimb);
        m_timerClimb = StartCoroutine(IClimb());
    } else {
        StopRoutine(m_timerClimb);
        m_extendVelocityX = 0;
    }
    body->SetVelocity(Vec2(v.x, m_jumpSpeed));
    SendMessage(gameObject(), "OnJumpView", std::any(index));
    UpdateFaceDirection();
}

// ---- Hurt, death, immunity, revival, finish, teleport

void STPlayerController::OnHurt(const std::shared_ptr<DamageDealerInfo>& info) {
    if (m_stop())
        return;
    m_hitCache = info;
    // A hit that lands during Hurt (the lava clears the immunity first) cannot re-enter Hurt; when it is
    // fatal the hero dies from here instead of standing on at 0 hit points.
    if (m_hurting() && m_isDead()) {
        OnDead();
        return;
    }
    Transition(S::Hurt);
}

void STPlayerController::OnDead() {
    if (STPlayerStats* stats = m_stats.Get())
        stats->Dead();
    m_baseVelocX = 0;
    m_extendVelocityX = 0;
    if (Weapon* weapon = m_weapon())
        weapon->CancelStrainIfNeeded();
    Transition(S::Lock);
}

void STPlayerController::OnImmunity(bool active, bool fromHit) {
    if (m_stop())
        return;
    StopRoutine(m_timerImmunity);
    if (active)
        m_timerImmunity = StartCoroutine(IImmunity(fromHit));
}

void STPlayerController::OnRevive(std::optional<Vec2>) {
    m_canDash = true;
    m_baseVelocX = 0;
    m_extendVelocityX = 0;
    m_moveDirection = MoveDirection::None;
    if (STPlayerStats* stats = m_stats.Get())
        stats->SetIsDead(false);
    StopRoutine(m_timerRevive);
    m_timerRevive = StartCoroutine(IRevive());
    Transition(S::Other);
}

void STPlayerController::OnFinish(Vec2, Vec2) {
    Transition(S::Lock);
    // The level is won: from here nothing that followed him into the finish house hurts or shoves him. The
    // blink of an earlier hit would lift the immunity when it ends, so it ends now and the immunity stays.
    StopRoutine(m_timerImmunity);
    STGameModel::won = true;
    STGameController::UpdatePlayerImmunity(true, false);
    if (STPlayerStats* stats = m_stats.Get()) {
        stats->SetIsBlink(false);
        stats->Finish();
    }
    StopRoutine(m_timerFinish);
    m_timerFinish = StartCoroutine(IFinish());
}

void STPlayerController::OnTeleport(Vec3) {
    if (Rigidbody2D* body = m_physicBody.Get())
        body->SetConstraints(kFreezeAll);
}

void STPlayerController::OnMaskTeleClosed(Vec3 destination) {
    transform().SetPosition(destination);
    if (Rigidbody2D* body = m_physicBody.Get())
        body->SetConstraints(kFreezeRotation);
}

void STPlayerController::OnActiveInput(bool active) {
    if (!active)
        OnMoveStop();
}

void STPlayerController::OnEquipWeapon(const std::string&) {
    m_bonusFight = false;
}

// ---- Messages

void STPlayerController::OnWeaponHit() {
    if (m_fighting())
        m_lockChangeFaceDirection = true;
}

void STPlayerController::OnWeaponRepeat() {
    m_canRepeatFight = true;
    if (!m_fighting())
        return;
    m_lockChangeFaceDirection = false;
    UpdateFaceDirection();
    if (m_bonusFight && STGameModel::hp() > 0 && !m_stop() && m_canAttack)
        Reenter(S::Fight);
}

void STPlayerController::OnFlip() {
    if (!m_dashing() && !m_hurting() && m_moveDirection != MoveDirection::None)
        UpdateFaceDirection();
}

void STPlayerController::OnSlideStart() {
    if (m_lastWallDirection == MoveDirection::None)
        return;
    Vec3 s = transform().localScale();
    s.x = m_baseScale.x * float(-Sign(m_lastWallDirection));
    transform().SetLocalScale(s);
}

void STPlayerController::OnHitStart() {
    if (Math::Approximately(m_baseKnockbackStrength, 0)) {
        if (Rigidbody2D* body = m_physicBody.Get())
            body->SetVelocity(Vec2());
        return;
    }
    if (!m_hitCache)
        return;
    if (const Transform* attacker = m_hitCache->attacker.Get())
        Knockback(attacker->position().xy(), m_baseKnockbackStrength, m_baseKnockbackTime);
}

void STPlayerController::WallKnockback() {
    const Vec3 p = transform().position();
    Knockback(Vec2(p.x + float(m_faceDirection()), p.y), m_wallKnockbackStrength, m_wallKnockbackTime);
}

void STPlayerController::OnBounce(Vec2 velocity) {
    m_airJumpCounter = 1;
    if (STPlayerStats* stats = m_stats.Get())
        stats->Jump(0);
    if (Rigidbody2D* body = m_physicBody.Get())
        body->SetVelocity(velocity);
    StopRoutine(m_timerBounce);
    m_timerBounce = StartCoroutine(IBounce());
}

void STPlayerController::RenewDash() {
    m_canDash = true;
    m_airDashCounter = 1;
    StopRoutine(m_timerDash);
    // The dash starts again from here; its enter action runs again, the air-dash decrement included.
    if (m_dashing())
        Reenter(S::Dash);
}

void STPlayerController::OnActivateDash(bool active) {
    m_activeDash = active;
}

// ---- Motion

void STPlayerController::UpdateMove(bool isFlip) {
    if (m_hurting())
        return;
    m_baseVelocX = m_moveSpeed * float(Sign(m_moveDirection));
    if (STPlayerStats* stats = m_stats.Get())
        stats->SetSpeedX(float(std::abs(Sign(m_moveDirection))));
    if (isFlip)
        UpdateFaceDirection();
}

void STPlayerController::UpdateFaceDirection() {
    if (OnWall() || m_moveDirection == MoveDirection::None || m_lockChangeFaceDirection)
        return;
    transform().SetLocalScale(
        Vec3(m_baseScale.x * float(Sign(m_moveDirection)), m_baseScale.y, m_baseScale.z));
}

void STPlayerController::Knockback(Vec2 sourcePosition, float knockbackStrength, float time) {
    Rigidbody2D* body = m_physicBody.Get();
    if (!body)
        return;
    const float sign = sourcePosition.x < transform().position().x ? 1.f : -1.f;
    // Away from the source and a little up; Normalized gives zero for a degenerate direction.
    const Vec2 direction = Vec2(sign, 0.5f).Normalized();
    body->SetVelocity(direction * knockbackStrength);
    StopRoutine(m_timerIgnoreVelocity);
    m_timerIgnoreVelocity = StartCoroutine(IIgnoreVelocity(time));
}

void STPlayerController::FixedUpdate(float) {
    Rigidbody2D* body = m_physicBody.Get();
    STPlayerStats* stats = m_stats.Get();
    if (!body || !stats)
        return;
    const double now = Time::time();
    float vy = body->velocity().y;
    if (const std::optional<float> run = RunVelocityX()) {
        const bool onWall = stats->isWall();
        const float vx = *run + (stats->isGround() ? GroundDriftX() : 0.f);
        if (!stats->isGround() && onWall && vy < 0) {
            // A stick above 1 brakes the slide hardest at first contact, fading out after stick - 1 s.
            vy = vy / std::max(m_wallStick - float(now - m_firstTimeWall), 1.f);
            vy = std::min(vy, 0.f);
        }
        body->SetVelocity(Vec2(vx, vy));
        stats->SetSpeedY(vy);
    }

    // Ground: what the feet overlap.
    bool grounded = false;
    m_groundHit = nullptr;
    if (const Collider2D* feet = m_botBox.Get()) {
        ContactFilter2D filter = ContactFilter2D::FromMask(m_groundLayer.value);
        filter.SetUseTriggers(false);
        m_groundBuffer.clear();
        feet->OverlapCollider(filter, m_groundBuffer);
        grounded = !m_groundBuffer.empty();
        if (grounded)
            m_groundHit = m_groundBuffer.front();
    }
    stats->SetIsGround(grounded);

    const bool wasWall = stats->isWall();
    SenseWall(vy);
    const bool onWall = stats->isWall();

    if (grounded || onWall) {
        if (grounded)
            m_firstTimeLeaveGround = now;
        if (onWall)
            m_firstTimeLeaveWall = now;
        m_airJumpCounter = M_MAX_AIR_JUMP;
        m_airDashCounter = M_MAX_AIR_DASH;
        if (onWall) {
            if (!wasWall)
                m_firstTimeWall = now;
            if (m_moveInput != MoveDirection::None)
                m_lastWallDirection = m_moveInput;
        }
    }
    if (wasWall && m_moveInput != MoveDirection::None)
        UpdateMove(true);
    if (grounded)
        GameController::UpdateTargetYCamera(body->position().y);
}

std::optional<float> STPlayerController::RunVelocityX() const {
    const STPlayerStats* stats = m_stats.Get();
    const Weapon* weapon = m_weapon();
    if (!stats || m_ignoreVelocity || m_stop() || (weapon && weapon->Straining()))
        return std::nullopt;
    return stats->isWall() ? 0.f : (m_baseVelocX + m_extendVelocityX) * m_velocityXMultiplier;
}

float STPlayerController::GroundDriftX() const {
    // The hero has no friction and writes his own velocity, so a belt's surface speed would never reach
    // him through the contact: he takes it on here, as the crates do through theirs.
    const Collider2D* ground = m_groundHit.Get();
    if (!ground || !ground->usedByEffector())
        return 0;
    const SurfaceEffector2D* belt = ground->GetComponent<SurfaceEffector2D>();
    if (!belt || !belt->isActiveAndEnabled() || !belt->Affects(gameObject().layer()))
        return 0;
    return belt->speed * ground->transform().right().x;
}

void STPlayerController::Update(float dt) {
    // Between this frame's physics step and the next: the edge the next step would run into is met here,
    // whether or not a fixed step falls in the frame.
    StayOnMovingGround();
    StepUpLowEdge(dt);
}

void STPlayerController::StayOnMovingGround() {
    // A platform rising under the hero pushes him up at its own speed through the contact; when it stops he
    // would keep that speed and be thrown off its top, the faster it went the higher. Standing on a moving
    // platform (not jumping, not bounced) he keeps no upward speed of his own: its motion carries him.
    Rigidbody2D* body = m_physicBody.Get();
    const STPlayerStats* stats = m_stats.Get();
    if (!body || !stats || !stats->isGround() || m_groundJumped || m_ignoreVelocity || m_stop())
        return;
    const Collider2D* ground = m_groundHit.Get();
    const Rigidbody2D* carrier = ground ? ground->attachedRigidbody() : nullptr;
    if (carrier && carrier->isKinematic() && body->velocity().y > 0)
        body->SetVelocityY(0);
}

void STPlayerController::StepUpLowEdge(float dt) {
    // Box2D gives every polygon a skin: the hero rests that far above the ground, and a box he walks onto
    // meets him with its upright face, whether it stands a little higher (a plate, a button's base) or level
    // (the join of two planks, met from inside the skin). Either stops a box body dead. A walking hero
    // instead steps onto the surface just ahead when it is new ground (not what his feet stand on), no
    // higher than MAX_STEP_HEIGHT, and his body fits above it; he is set down a hair above the skin, so the
    // next step meets only its top.
    constexpr float REST_GAP = 0.02f;    // metres between a resting hero's box and the ground (two skins)
    constexpr float LIFT_MARGIN = 0.01f; // metres above the rest gap, clear of the upright face
    constexpr float FIT_MARGIN = 0.02f;  // metres trimmed from each side of the body in the fit test
    Rigidbody2D* body = m_physicBody.Get();
    const STPlayerStats* stats = m_stats.Get();
    const Collider2D* box = GetComponent<Collider2D>();
    const Collider2D* feet = m_botBox.Get();
    const std::optional<float> run = RunVelocityX();
    if (!body || !stats || !box || box->isTrigger() || !feet || !run || *run == 0 || !stats->isGround() ||
        body->velocity().y > 0.01f)
        return;
    const float vx = *run;
    const Bounds2D b = box->bounds();
    const float dir = vx > 0 ? 1.f : -1.f;
    const float travel = std::abs(vx) * dt + REST_GAP;
    const float bottom = b.min().y;
    const float front = dir > 0 ? b.max().x : b.min().x;
    ContactFilter2D solids = ContactFilter2D::FromMask(m_groundLayer.value);
    solids.SetUseTriggers(false);
    const float reach = MAX_STEP_HEIGHT + REST_GAP;
    const RaycastHit2D top =
        Physics2D::Raycast(Vec2(front + dir * travel, bottom + reach), Vec2(0, -1), solids, reach + REST_GAP);
    if (!top || top.normal.y < 0.7f)
        return;
    m_stepBuffer.clear();
    feet->OverlapCollider(solids, m_stepBuffer);
    for (const Collider2D* under : m_stepBuffer)
        if (under == top.collider.Get())
            return;
    const float rise = top.point.y + REST_GAP + LIFT_MARGIN - bottom;
    if (rise <= 0 || rise > MAX_STEP_HEIGHT + LIFT_MARGIN)
        return;
    Collider2D* blocker[1] = {};
    const Vec2 fitCenter = b.center + Vec2(dir * travel, rise);
    const Vec2 fitSize = b.size() - Vec2(2 * FIT_MARGIN, 2 * FIT_MARGIN);
    if (Physics2D::OverlapBox(fitCenter, fitSize, 0, solids, blocker) > 0)
        return;
    body->SetPosition(body->position() + Vec2(0, rise));
    body->SetVelocityX(vx); // a face met this frame stopped him; he walks on from the step
}

void STPlayerController::SenseWall(float vy) {
    STPlayerStats* stats = m_stats.Get();
    Rigidbody2D* body = m_physicBody.Get();
    if (!m_activeWall || vy > 0 || stats->isGround() || m_fighting() || m_hurting() || m_dashing()) {
        stats->SetIsWall(false);
        return;
    }
    MoveDirection probe = m_moveInput;
    if (probe == MoveDirection::None) {
        if (!stats->isWall()) {
            stats->SetIsWall(false);
            return;
        }
        probe = m_lastWallDirection;
    }
    if (probe == MoveDirection::None) {
        stats->SetIsWall(false);
        return;
    }
    const float side = float(Sign(probe));
    const Vec3 p = transform().position();
    const Vec2 origin(p.x + side * M_FACE_BOX_OFFSET.x, p.y + M_FACE_BOX_OFFSET.y);
    ContactFilter2D filter = ContactFilter2D::FromMask(m_wallLayer.value);
    filter.SetUseTriggers(false);
    m_wallHits.clear();
    Physics2D::BoxCastAll(origin, M_FACE_BOX, 0, Vec2(side, 0), FACE_PROBE_DISTANCE, filter, m_wallHits);
    bool wall = false;
    if (!m_wallHits.empty()) {
        const Collider2D* hit = m_wallHits.front().collider.Get();
        wall = hit && body->IsTouching(*hit);
    }
    stats->SetIsWall(wall);
}

// ---- Routines

Routine STPlayerController::IImmunity(bool fromHit) {
    // A hit starts this before its Hurt state exists: wait for Hurt to begin, then for it to end.
    co_await EndOfFrame();
    while (m_hurting() || fromHit) {
        if (m_hurting())
            fromHit = false;
        co_await EndOfFrame();
    }
    if (m_stop())
        co_return; // a fatal hit keeps the immunity until the revival
    if (STPlayerStats* stats = m_stats.Get())
        stats->SetIsBlink(true);
    co_await Seconds(IMMUNITY_BLINK_TIME);
    if (STPlayerStats* stats = m_stats.Get())
        stats->SetIsBlink(false);
    m_timerImmunity = RoutineHandle();
    STGameController::UpdatePlayerImmunity(false, false);
}

Routine STPlayerController::ICombo() {
    co_await Seconds(m_timeSaveCombo);
    m_bonusFight = false;
    if (Weapon* weapon = m_weapon())
        weapon->ResetCombo();
    m_timerCombo = RoutineHandle();
}

Routine STPlayerController::IAttackDelay() {
    m_canAttack = false;
    co_await Seconds(m_timeBetweenAttacks);
    m_canAttack = true;
}

Routine STPlayerController::IRevive() {
    while (true) {
        co_await EndOfFrame();
        if (Grounded())
            break;
    }
    m_timerRevive = RoutineHandle();
    GameController::ResumePlayer();
}

Routine STPlayerController::IFinish() {
    if (Rigidbody2D* body = m_physicBody.Get())
        body->SetVelocityX(0);
    while (true) {
        co_await EndOfFrame();
        if (Grounded())
            break;
    }
    m_timerFinish = RoutineHandle();
    // Standing in the finish house he stays there: a shot or a body bumping into him cannot slide him out
    // of the door while the level-complete popup shows (nothing in Lock writes his run speed).
    if (Rigidbody2D* body = m_physicBody.Get()) {
        body->SetVelocityX(0);
        body->SetConstraints(kFreezePositionX | kFreezeRotation);
    }
    if (STPlayerStats* stats = m_stats.Get())
        stats->SetIsFinish(true);
}

Routine STPlayerController::IGroundJump() {
    m_groundJumped = true;
    co_await Seconds(GROUND_JUMP_LOCK);
    m_groundJumped = false;
}

Routine STPlayerController::IClimb() {
    const MoveDirection direction = m_lastWallDirection;
    const MoveDirection beginInput = m_moveInput;
    m_climbInput = beginInput;
    const bool held = beginInput != MoveDirection::None;
    const float dir = float(Sign(direction));
    m_extendVelocityX = (held ? m_wallBackStrength : m_wallBreakStrength) * -dir;
    const float speed = held ? m_wallBackSpeed : 1.f;
    bool returnWall = false;
    bool rising = false;
    // Game time since the last pass: the routine may wake more than once in a frame (after the fixed steps
    // and after the world's own step), and the kick shrinks with time, not with wake-ups.
    double last = Time::time() - Time::deltaTime();
    while (!Grounded() && !m_fighting() && !m_dashing() && !m_hurting() && m_moveInput == beginInput) {
        const Rigidbody2D* body = m_physicBody.Get();
        if (!body)
            break;
        const float vy = body->velocity().y;
        if (!OnWall())
            returnWall = true;
        if (vy > 0)
            rising = true;
        if ((returnWall && OnWall()) || (rising && vy <= 0))
            break;
        // The kick shrinks while the hero rises: by speed x the height gained.
        const double now = Time::time();
        m_extendVelocityX += speed * (float(now - last) * vy * dir);
        last = now;
        co_await AfterPhysicsStep();
    }
    m_extendVelocityX = 0;
    m_timerClimb = RoutineHandle();
    if (m_moveInput != MoveDirection::None)
        UpdateMove(true);
}

Routine STPlayerController::IDash() {
    m_canDash = false;
    const double start = Time::time();
    m_baseVelocX = float(m_faceDirection()) * m_dashSpeed;
    Rigidbody2D* body = m_physicBody.Get();
    if (body)
        body->SetVelocityY(0);
    const float startY = body ? body->position().y : 0.f;
    while (true) {
        co_await AfterPhysicsStep();
        if (Time::time() - start >= m_dashTimeDuration || !m_dashing())
            break;
        if (Rigidbody2D* b = m_physicBody.Get()) {
            b->SetVelocityY(0);
            const Vec2 p = b->position();
            if (p.y < startY)
                b->SetPosition(Vec2(p.x, startY)); // a dash never sinks
        }
    }
    m_timerDash = RoutineHandle();
    m_airJumpCounter = M_MAX_AIR_JUMP; // a dash gives back the air jump
    Transition(S::Other);
}

Routine STPlayerController::IDashRefesh() {
    co_await Seconds(m_dashTimeIdle);
    m_canDash = true;
    m_timerDash = RoutineHandle();
}

Routine STPlayerController::IBounce() {
    m_ignoreVelocity = true;
    co_await AfterPhysicsStep();
    // Landing means standing and no longer rising: the ground a spring stands on is still under the feet
    // for the first steps of the bounce.
    auto landed = [this] {
        const Rigidbody2D* body = m_physicBody.Get();
        return Grounded() && (!body || body->velocity().y <= 0.01f);
    };
    while (m_moveInput == MoveDirection::None && !m_stop() && !m_hurting() && !m_dashing() && !m_fighting() &&
           !landed())
        co_await NextFrame();
    m_ignoreVelocity = false;
    m_timerBounce = RoutineHandle();
}

Routine STPlayerController::IIgnoreVelocity(float time) {
    if (Math::Approximately(time, 0)) {
        co_await EndOfFrame();
        co_return;
    }
    m_ignoreVelocity = true;
    co_await Seconds(time);
    m_ignoreVelocity = false;
}
