#include "bosses/STBossKratos.h"

#include <array>
#include <cmath>

#include "core/GameExtension.h"
#include "core/MainModel.h"
#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "hero/STGameController.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STPlayerStats.h"
#include "level/CutSceneController.h"
#include "level/GameController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {
constexpr float ENTRANCE_WAIT = 2;   // seconds of framing before the boss stands ready
constexpr float START_DELAY = 2;     // seconds between the entrance and the fight
constexpr float SOUND_DISTANCE = 20; // metres
constexpr float TRAIL_SOUND_DISTANCE = 10;
constexpr float TURN_MARGIN = 1;           // metres the hero must be behind the boss before it turns
constexpr float MIN_CONTACT_OFFSET = 0.5f; // hero colliders lower than this (the feet) do not count
constexpr float GROUND_RAY = 0.3f;         // metres below the boss's position
constexpr float TRAIL_RAY = 20;            // how far ahead the trail may reach, metres
constexpr float TRAIL_STRIKE = 0.02f;      // seconds each piece hurts, and the pause after it
constexpr double FREEZE_SECONDS = 0.5;     // real seconds the game stands still at the death
} // namespace

void STBossKratos::VisitFields(FieldVisitor& v) {
    STObjectBoss::VisitFields(v);
    v.Field("m_startSecondPhaseKey", m_startSecondPhaseKey);
    v.Field("m_runSpeed", m_runSpeed);
    v.Field("m_trailDamage", m_trailDamage);
    v.Field("m_secondPhaseFriction", m_secondPhaseFriction);
    v.Field("m_idleBetweenAttackTime", m_idleBetweenAttackTime);
    v.Field("m_idleBetweenSecondSkillTime", m_idleBetweenSecondSkillTime);
    v.Field("m_attackSlipForceX", m_attackSlipForceX);
    v.Field("m_jumpForce", m_jumpForce);
    v.Field("m_collider", m_collider);
    v.Field("m_trailTemplate", m_trailTemplate);
    v.Field("m_playerLayer", m_playerLayer);
    v.Field("m_wallLayer", m_wallLayer);
    v.Field("m_detectPlayerCollider", m_detectPlayerCollider);
    v.Field("m_jumpAnims", m_jumpAnims);
    v.Field("m_attackAnims", m_attackAnims);
    v.Field("m_hitPlayerArea", m_hitPlayerArea);
    v.Field("m_damagesBySkill", m_damagesBySkill);
    v.Field("m_audiosBySkill", m_audiosBySkill);
    v.Field("m_audioVoiceBySkill", m_audioVoiceBySkill);
    v.Field("m_audioTrail", m_audioTrail);
}

void STBossKratos::Reflect(TypeBuilder<STBossKratos>& t) {
    t.Method("ReachPlayer", &STBossKratos::ReachPlayer);
}

bool STBossKratos::isFirstPhase() const {
    return HpRatio() >= m_secondPhaseFriction;
}

// ---- Creation and entrance

void STBossKratos::Awake() {
    STObjectBoss::Awake();
    const Vec3 s = transform().localScale();
    m_baseScale = Vec2(s.x, s.y);
    if (Rigidbody2D* body = myRigidbody.Get())
        m_baseGravityScale = body->gravityScale();
    // Every piece made from the trail template carries the trail's damage.
    if (GameObject* piece = Templates::Get(m_trailTemplate.address))
        if (auto* dealer = piece->GetComponentInChildren<STObjectDealDamage>(true))
            dealer->UpdateDamage(m_trailDamage);
}

void STBossKratos::Init() {
    m_direction = m_baseScale.x > 0 ? 1 : -1;
    if (SkeletonAnimation* anim = skeleton.Get()) {
        GameExtension::SetMixSkin(*anim, SKIN, WEAPON_SKIN);
        Listen(anim->onEvent,
               [this](TrackEntry& e, const AnimationEvent& ev) { OnAnimEvent(e.AnimationName(), ev.name); });
    }
    Listen(CutSceneController::transitionEvent,
           [this](bool isFull, float duration, bool finish) { OnCutScene(isFull, duration, finish); });
}

void STBossKratos::OnDestroy(DestroyReason reason) {
    STObjectBoss::OnDestroy(reason);
    // A death freeze cut short by the level's end must not leave the game standing still.
    if (m_freezing)
        TimeScale::SetEffect(1);
}

void STBossKratos::OnAppear() {
    StartCoroutine(IVisible());
}

Routine STBossKratos::IVisible() {
    SetVirtualCamera(true);
    co_await Seconds(ENTRANCE_WAIT);
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->transform().SetLocalScale(Vec3(1, 1, 1));
    const float appear = PlayOnce(ANIM_APPREAR, false);
    co_await Seconds(appear);
    StartCoroutine(IDelayReady(ANIM_IDLE, START_DELAY));
}

float STBossKratos::PlayOnce(const std::string& name, bool loop) {
    return Play(name, loop) ? Length(name) : 0;
}

float STBossKratos::PlayAttack(size_t k) {
    return k < m_attackAnims.size() ? PlayOnce(m_attackAnims[k], false) : 0;
}

float STBossKratos::PlayJump(size_t k, bool loop) {
    return k < m_jumpAnims.size() ? PlayOnce(m_jumpAnims[k], loop) : 0;
}

void STBossKratos::LoopIdle() {
    Play(ANIM_IDLE, true);
}

// ---- Running

void STBossKratos::StartBoss() {
    m_start = true;
    // The hero runs through the boss: only the hit areas and the body's contact damage touch it.
    const STPlayerStats* hero = player.Get();
    if (Collider2D* body = m_collider.Get(); body && hero)
        for (Collider2D* c : hero->gameObject().GetComponentsInChildren<Collider2D>(true))
            Physics2D::IgnoreCollision(*c, *body);
    MoveToPlayer();
}

void STBossKratos::MoveToPlayer() {
    if (m_currentState == BodyState::Move || isDead())
        return;
    if (Collider2D* zone = m_detectPlayerCollider.Get())
        zone->gameObject().SetActive(true);
    if (const STPlayerStats* hero = player.Get())
        UpdateDirection(hero->transform().position().x < transform().position().x ? -1 : 1);
    m_currentState = BodyState::Move;
    Play(ANIM_RUN, true);
}

void STBossKratos::UpdateDirection(int d) {
    m_direction = d;
    transform().SetLocalScale(Vec3(m_baseScale.x * float(-d), m_baseScale.y, 1));
}

void STBossKratos::StopMoveX() {
    m_currentState = BodyState::Idle;
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocityX(0);
}

RaycastHit2D STBossKratos::WallRay(Vec2 from, Vec2 direction, float distance) const {
    // Walls and floors only: the level's zones and the boss's own sensors are triggers.
    ContactFilter2D solids = ContactFilter2D::FromMask(m_wallLayer.value);
    solids.useTriggers = false;
    return Physics2D::Raycast(from, direction, solids, distance);
}

bool STBossKratos::IsWalled() const {
    const Collider2D* body = m_collider.Get();
    if (!body)
        return false;
    const float reach = body->bounds().size().x;
    return bool(WallRay(CenterPosition().xy(), Vec2(float(m_direction), 0), reach));
}

bool STBossKratos::IsGrounded() const {
    return bool(WallRay(transform().position().xy(), Vec2(0, -1), GROUND_RAY));
}

void STBossKratos::FixedUpdate(float) {
    if (isDead() || !m_start || m_currentState != BodyState::Move)
        return;
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2(m_runSpeed * float(m_direction), 0));
    if (const STPlayerStats* hero = player.Get()) {
        const float heroX = hero->transform().position().x;
        const float x = transform().position().x;
        if (m_direction < 0 && heroX > x + TURN_MARGIN)
            UpdateDirection(1);
        else if (m_direction > 0 && heroX < x - TURN_MARGIN)
            UpdateDirection(-1);
    }
    if (IsWalled())
        UpdateDirection(-m_direction);
}

// ---- Contact and combos

void STBossKratos::ReachPlayer(const Ref<Collider2D>& other) {
    const Collider2D* c = other.Get();
    if (isDead() || !c || c->offset().y < MIN_CONTACT_OFFSET)
        return;
    if (Collider2D* zone = m_detectPlayerCollider.Get())
        zone->gameObject().SetActive(false);
    StopMoveX();
    if (isFirstPhase()) {
        StartCoroutine(FirstSkill());
        return;
    }
    if (!m_detectingPlayerOnAir)
        NextSecondPhaseCombo(false);
}

// The second-phase cycle that contacts and cutscene endings share: the sweep combo, the ground combo, then
// the jump attack for a hero in the air: after a contact the boss first watches for a jump, after a
// cutscene it looks at once.
void STBossKratos::NextSecondPhaseCombo(bool fromCutscene) {
    switch (m_secondPhaseSkillCounter) {
    case 0:
        StartCoroutine(SecondSkill());
        m_secondPhaseSkillCounter = 1;
        break;
    case 1:
        StartCoroutine(FirstSkill());
        m_secondPhaseSkillCounter = 2;
        break;
    default:
        if (!fromCutscene) {
            StartCoroutine(EvaluatePlayerOnAir());
        } else {
            const STPlayerStats* hero = player.Get();
            StartCoroutine(hero && !hero->isGround() ? ThirdSkill() : FirstSkill());
        }
        m_secondPhaseSkillCounter = 0;
        break;
    }
}

// The ground combos: three attacks with idle pauses between them, then the long idle before running again.
// The first combo also pauses before its first attack and ends standing. (GCC keeps a temporary of a
// co_await expression across the suspension badly: each wait takes a plain number computed before it.)
Routine STBossKratos::IGroundCombo(std::array<size_t, 3> attacks, bool pauseFirst, bool stopAtEnd) {
    m_fightOnAir = false;
    for (size_t i = 0; i < attacks.size(); ++i) {
        if (i > 0 || pauseFirst) {
            LoopIdle();
            co_await Seconds(m_idleBetweenSecondSkillTime);
        }
        const float t = PlayAttack(attacks[i]);
        co_await Seconds(t);
    }
    LoopIdle();
    if (stopAtEnd)
        StopMoveX();
    co_await Seconds(m_idleBetweenAttackTime);
    MoveToPlayer();
}

Routine STBossKratos::FirstSkill() {
    return IGroundCombo({4, 1, 2}, true, true);
}

Routine STBossKratos::SecondSkill() {
    return IGroundCombo({3, 2, 2}, false, false);
}

Routine STBossKratos::ThirdSkill() {
    m_fightOnAir = true;
    if (Rigidbody2D* body = myRigidbody.Get())
        body->AddForce(Vec2(0, m_jumpForce), ForceMode2D::Impulse);
    float t = PlayJump(0, false);
    co_await Seconds(t);
    PlayJump(1, true);
    // The air strike hangs still at the top of the jump.
    if (Rigidbody2D* body = myRigidbody.Get()) {
        body->SetVelocity(Vec2());
        body->SetConstraints(kFreezeAll);
    }
    t = PlayAttack(0);
    co_await Seconds(t);
    if (Rigidbody2D* body = myRigidbody.Get()) {
        body->SetConstraints(kFreezeRotation);
        body->SetGravityScale(m_baseGravityScale);
    }
    t = PlayAttack(1);
    co_await Seconds(t);
    t = PlayJump(2, false);
    co_await Seconds(t);
    PlayJump(3, true);
    // A boss that never meets the ground (a pit, a ledge it hangs on) still lands its slam in the end.
    float waited = 0;
    while (!IsGrounded() && waited < MAX_AIR_SECONDS) {
        co_await NextFrame();
        waited += Time::deltaTime();
    }
    t = PlayAttack(2);
    co_await Seconds(t);
    LoopIdle();
    co_await Seconds(m_idleBetweenAttackTime);
    MoveToPlayer();
}

Routine STBossKratos::EvaluatePlayerOnAir() {
    LoopIdle();
    StopMoveX();
    m_detectingPlayerOnAir = true;
    bool airborne = false;
    float watched = 0;
    while (true) {
        const STPlayerStats* hero = player.Get();
        if (hero && !hero->isGround()) {
            airborne = true;
            break;
        }
        if (watched > AIR_WATCH_SECONDS)
            break;
        co_await NextFrame();
        watched += Time::deltaTime();
    }
    StartCoroutine(airborne ? ThirdSkill() : FirstSkill());
    m_detectingPlayerOnAir = false;
}

void STBossKratos::OnCutScene(bool, float, bool finish) {
    // The end of any cutscene, whatever the boss's hit points.
    if (finish && !isDead()) {
        ++m_cutsceneResumes;
        NextSecondPhaseCombo(true);
    }
}

// ---- Attacks

void STBossKratos::OnAnimEvent(const std::string& name, const std::string& event) {
    if (isDead() || event != EVENT_ATTACK)
        return;
    for (size_t k = 0; k < m_attackAnims.size(); ++k) {
        if (m_attackAnims[k] != name)
            continue;
        if (k < m_audiosBySkill.size())
            Sound(m_audiosBySkill[k], SOUND_DISTANCE);
        if (k < m_audioVoiceBySkill.size())
            Sound(m_audioVoiceBySkill[k], SOUND_DISTANCE);
        HitPlayer(k);
        if (!m_fightOnAir)
            SlipForward();
        else if (k == 2)
            SpawnTrail();
    }
}

void STBossKratos::HitPlayer(size_t k) {
    // A blow whose area or damage the designer left out lands nothing.
    if (k < m_hitPlayerArea.size() && k < m_damagesBySkill.size())
        HitHeroInArea(m_hitPlayerArea[k].Get(), m_playerLayer, m_damagesBySkill[k]);
}

void STBossKratos::SlipForward() {
    if (Rigidbody2D* body = myRigidbody.Get())
        body->AddForce(Vec2(m_attackSlipForceX * float(m_direction), 0), ForceMode2D::Impulse);
}

void STBossKratos::SpawnTrail() {
    m_trails.clear();
    const Vec2 from = CenterPosition().xy();
    const RaycastHit2D hit = WallRay(from, Vec2(float(m_direction), 0), TRAIL_RAY);
    if (!hit)
        return;
    const int n = int(std::abs(hit.point.x - from.x));
    const Vec3 at = transform().position();
    for (int i = 1; i <= n; ++i) {
        GameObject* piece = EnemySpawn::At(m_trailTemplate, gameObject().parent(),
                                           at + Vec3(float(m_direction * i), 0, 0), std::nullopt, false);
        if (piece)
            m_trails.emplace_back(piece);
    }
    StartCoroutine(ITrailSpreadOut());
}

Routine STBossKratos::ITrailSpreadOut() {
    const std::vector<Ref<GameObject>> pieces = m_trails;
    for (const Ref<GameObject>& ref : pieces) {
        GameObject* piece = ref.Get();
        if (!piece)
            continue;
        piece->SetActive(true);
        if (!m_audioTrail.empty())
            SoundManager::PlaySound3D(m_audioTrail.address, TRAIL_SOUND_DISTANCE, false,
                                      piece->transform().position().xy());
        GameController::ShakeCameraWeak();
        Collider2D* c = piece->GetComponentInChildren<Collider2D>(true);
        if (c)
            c->SetEnabled(true);
        Ref<Collider2D> live(c);
        co_await Seconds(TRAIL_STRIKE);
        if (Collider2D* still = live.Get())
            still->SetEnabled(false);
        co_await Seconds(TRAIL_STRIKE);
    }
}

// ---- Hits and death

void STBossKratos::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    STObjectBoss::OnHit(attackerInfor);
    // A blow that lands during the entrance halts nothing: stopping the boss's routines then would end the
    // entrance before the boss is ready, and the fight would never start.
    if (isDead() || !m_start || !isFirstPhase() || m_startSecondPhaseKey.empty())
        return;
    GameController::DoTrigger(m_startSecondPhaseKey, true, GameController::ObjectRef());
    Idle();
    StartCoroutine(IResumeAfterInterrupt());
}

// A cutscene the key starts resumes the boss when it ends. The level's cutscene plays once, so a later
// interrupting hit would leave the boss standing with its detection zone off for the rest of the fight:
// when no cutscene has ended by the close of the usual idle (and none is still playing), it runs again.
Routine STBossKratos::IResumeAfterInterrupt() {
    const int resumes = m_cutsceneResumes;
    const float idle = m_idleBetweenAttackTime;
    co_await Seconds(idle);
    while (MainModel::inCutscene)
        co_await NextFrame();
    if (!isDead() && m_cutsceneResumes == resumes && m_currentState == BodyState::Idle)
        MoveToPlayer();
}

void STBossKratos::Idle() {
    StopAllCoroutines();
    LoopIdle();
    StopMoveX();
}

void STBossKratos::Dead() {
    StopAllCoroutines();
    if (!deadKeyTrigger.empty()) {
        StartCoroutine(IDelayCutsceneEnd());
        return;
    }
    STObjectBoss::Dead();
}

Routine STBossKratos::IDelayCutsceneEnd() {
    // The finishing blow holds the whole game still for a moment; through the time-scale service, so a
    // pause opened meanwhile still wins.
    const float saved = TimeScale::Effect();
    TimeScale::SetEffect(0);
    m_freezing = true;
    co_await RealSeconds(FREEZE_SECONDS);
    m_freezing = false;
    TimeScale::SetEffect(saved == 0 ? 1 : saved);
    STObjectBoss::Dead();
}

void STBossKratos::OnDeadFinish() {
    STObjectBoss::OnDeadFinish();
    Destroy(&gameObject());
}
