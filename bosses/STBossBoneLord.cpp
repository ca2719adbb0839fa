/*
 * Runs a boss through a fixed loop: throw, burrow, chase underground, rise, meteors with a summon,
 * charge, and again from the throw. RunStep starts a step by playing its animation; the
 * animation's events set off the effects, and its completion leads on to the next step, directly
 * or through a waiting coroutine. Movement is separate: MoveTo stores a destination, FixedUpdate
 * carries it out, and arriving at the end of the charge closes the loop. Callbacks and steps check
 * isDead, so nothing carries the loop on after death.
 */
#include "bosses/STBossBoneLord.h"

#include <algorithm>
#include <cmath>

#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "enemies/STEnemyBullet.h"
#include "hero/STObjectDealDamage.h"
#include "level/GameController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {
const Vec3 VIBRATION(0.3f, 0.3f, 0);
constexpr float VIBRATION_SECONDS = 0.5f;
constexpr float RUN_ARRIVE = 0.2f;      // times the speed ratio
constexpr float FOLLOW_INTERVAL = 0.1f; // times the animation speed
constexpr int MIN_CANDIDATES = 20, END_CANDIDATES = 100;
const Vec2 RAIN_CLEARANCE(3, 3), SUMMON_CLEARANCE(1, 1);
} // namespace

void STBossBoneLord::VisitFields(FieldVisitor& v) {
    // Each string is the key a visitor sees for the field, so a member can be renamed as long as
    // its string stays.
    STObjectBoss::VisitFields(v);
    v.Field("m_nextPhaseRatio", m_nextPhaseRatio);
    v.Field("m_timeScaleAnimNextPhase", m_timeScaleAnimNextPhase);
    v.Field("m_moveSpeed", m_moveSpeed);
    v.Field("m_damage", m_damage);
    v.Field("m_bulletDamage", m_bulletDamage);
    v.Field("m_rainStoneDamage", m_rainStoneDamage);
    v.Field("m_followTargetUndergroundTime", m_followTargetUndergroundTime);
    v.Field("m_rainStoneTime", m_rainStoneTime);
    v.Field("m_waitFinishSkill3Time", m_waitFinishSkill3Time);
    v.Field("m_densityBullet", m_densityBullet);
    v.Field("m_densityRainStone", m_densityRainStone);
    v.Field("m_densityStoneRiseUp", m_densityStoneRiseUp);
    v.Field("m_rainStoneGravity", m_rainStoneGravity);
    v.Field("m_maxMonsterSpawn", m_maxMonsterSpawn);
    v.Field("m_maxBulletHeight", m_maxBulletHeight);
    v.Field("m_portal", m_portal);
    v.Field("m_shotPoint", m_shotPoint);
    v.Field("m_objectBullet", m_objectBullet);
    v.Field("m_areaRain", m_areaRain);
    v.Field("m_areaSummon", m_areaSummon);
    v.Field("m_childPortal", m_childPortal);
    v.Field("m_monster", m_monster);
    v.Field("m_layerMask", m_layerMask);
    v.Field("m_appearSlam", m_appearSlam);
    v.Field("m_appearVoice", m_appearVoice);
    v.Field("m_groundDig", m_groundDig);
    v.Field("m_groundDigVoice", m_groundDigVoice);
    v.Field("m_meteorCallSlam", m_meteorCallSlam);
    v.Field("m_meteorCallVoice", m_meteorCallVoice);
    v.Field("m_meteorTossVoice", m_meteorTossVoice);
    v.Field("m_hitAudio", m_hitAudio);
}

void STBossBoneLord::Awake() {
    STObjectBoss::Awake();
    // Kept apart because MoveTo overwrites m_moveSpeed with a multiple of it.
    m_baseSpeed = m_moveSpeed;
    m_body = gameObject().FindChild("body");
    m_collider = GetComponent<Collider2D>();
    // The rain falls over the arena, however the boss moves and turns.
    if (BoxCollider2D* rain = m_areaRain.Get())
        rain->gameObject().SetParent(gameObject().parent(), true);
}

void STBossBoneLord::Init() {
    // The scales and the time scale are read before anything here alters them; turning, the reveal
    // and the return to the normal pace all work from these values.
    m_baseScale = transform().localScale();
    if (GameObject* s = SkeletonObject())
        m_skeletonScale = s->transform().localScale();
    if (SkeletonAnimation* anim = skeleton.Get())
        m_baseTimeScale = anim->timeScale;
    m_direction = m_baseScale.x > 0 ? -1 : 1;
    m_currentTimeScale = isNextPhase() ? m_timeScaleAnimNextPhase : m_baseTimeScale;
    if (SkeletonAnimation* anim = skeleton.Get()) {
        Listen(anim->onStart, [this](TrackEntry& e) { OnAnimStart(e); });
        Listen(anim->onComplete, [this](TrackEntry& e) { OnAnimComplete(e); });
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent& ev) { OnAnimEvent(e, ev); });
    }
    // Hidden until IVisible reveals it.
    if (GameObject* s = SkeletonObject())
        s->SetActive(false);
    Listen(GameController::monsterDeadEvent, [this](const GameController::ObjectRef& m) {
        // Ignored after death, when Dead destroys and clears the whole list itself.
        if (!isDead())
            m_summon.MonsterDead(m.Get());
    });
}

// ---- Facing and movement

void STBossBoneLord::UpdateDirection(int d) {
    m_direction = d;
    // Built from the stored scale and not the current one, so setting the same direction twice
    // does not flip the picture back.
    transform().SetLocalScale(Vec3(m_baseScale.x * float(d), m_baseScale.y, 1));
}

void STBossBoneLord::FaceHero() {
    // 1 means the hero is to the left and -1 to the right, the opposite of the x axis: a boss at 8
    // with the hero at 3 gets 1. Code that needs the way forward uses -m_direction.
    UpdateDirection(transform().position().x > HeroPosition().x ? 1 : -1);
}

void STBossBoneLord::MoveTo(std::optional<Vec2> destination, float ratio) {
    m_destination = destination;
    // Clearing the destination leaves speed and facing as they were.
    if (!destination)
        return;
    m_moveSpeed = m_baseSpeed * ratio;
    const Vec2 p = transform().position().xy();
    m_moveDirection = BossMotion::Direction(p, *destination);
    UpdateDirection(p.x > destination->x ? 1 : -1);
}

void STBossBoneLord::StopMove() {
    MoveTo(std::nullopt, 1);
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2());
}

void STBossBoneLord::FixedUpdate(float dt) {
    if (isDead() || !m_start || !m_destination)
        return;
    const bool run = m_bodyState == BodyState::Run;
    // The base speed cancels out, leaving 0.2 times the ratio given to MoveTo: a ratio of 1.5
    // gives 0.3 metres. Other moves get no tolerance and end when a step would reach the point.
    // The check on the base speed avoids a division by zero.
    const float tolerance = run && m_baseSpeed > 0 ? m_moveSpeed * RUN_ARRIVE / m_baseSpeed : 0;
    if (!BossMotion::MoveBody(myRigidbody.Get(), transform(), *m_destination, m_baseSpeed, dt, tolerance))
        return;
    // Must come before the coroutine: it clears the destination, so the next fixed step does not
    // arrive again and start a second chain. Only the charge leads on from here; underground,
    // IUnderground keeps the lead.
    StopMove();
    if (run)
        StartCoroutine(IIdleThen(1));
}

Vec2 STBossBoneLord::FindWallMove() const {
    const Vec3 p = transform().position();
    // The ray runs one metre above the boss's position, and the point is given at its own height.
    // Facing left from x 10 with a wall at -6, the charge ends at -4, two metres short; with no
    // wall within 100 metres it goes 20 metres.
    return BossMotion::WallPoint(Vec2(p.x, p.y + 1), -m_direction, m_layerMask, 100, 2, 20, p.y);
}

void STBossBoneLord::SetBodyOn(bool on) {
    SwitchBody(m_body.Get(), m_collider.Get(), on);
}

void STBossBoneLord::Vibrate() {
    GameController::VibrateCustom(VIBRATION, VIBRATION_SECONDS);
}

// ---- Entrance

void STBossBoneLord::OnAppear() {
    StartCoroutine(IVisible());
}

Routine STBossBoneLord::IVisible() {
    SetVirtualCamera(true);
    co_await Seconds(1);
    RevealSkeleton(ANIM_APPEAR, m_skeletonScale, [this] { StartCoroutine(IDelayReady(ANIM_IDLE, 1)); });
}

void STBossBoneLord::StartBoss() {
    // FixedUpdate ignores destinations until this is set.
    m_start = true;
    RunStep(1);
}

// ---- The chain

void STBossBoneLord::RunStep(int step) {
    // Coroutines and animation callbacks both continue through here, so this one check ends the
    // chain whichever of them comes late.
    if (isDead())
        return;
    switch (step) {
    case 1:
        Play(ANIM_ATTACK1, false);
        break;
    case 2:
        Play(ANIM_ATTACK2_BURROWED_DOWN, false);
        Sound(m_groundDigVoice, 20);
        break;
    case 3:
        StartCoroutine(IUnderground());
        break;
    case 4:
        Play(ANIM_ATTACK2_RISE_UP, false);
        Sound(m_groundDigVoice, 20);
        break;
    case 5:
        Play(ANIM_ATTACK3, false);
        Sound(m_meteorCallVoice, 20);
        break;
    // Step 6, asked for by IWaitThenCharge, lands here.
    default:
        Charge();
        break;
    }
}

Routine STBossBoneLord::IIdleThen(int nextStep) {
    // Played once, with the wait taken from its length, because OnAnimComplete does nothing for
    // the idle animation.
    Play(ANIM_IDLE, false);
    co_await Seconds(Length(ANIM_IDLE));
    RunStep(nextStep);
}

Routine STBossBoneLord::IUnderground() {
    m_bodyState = BodyState::Move;
    Play(ANIM_ATTACK2_MOVE_UNDERGROUND, true);
    if (!m_groundDig.empty()) {
        GameObject* dig =
            SoundManager::PlaySound3D(m_groundDig.address, 20, true, transform().position().xy());
        if (dig)
            dig->SetParent(&gameObject(), true);
        // Kept in a member because Dead can stop this coroutine before its own clean-up, and the
        // looping sound must then be destroyed from there.
        m_audioGroundDig = dig;
    }
    // Re-aimed at the hero every tenth of a second (sooner in the second phase) until the time is up.
    const float interval = std::max(0.02f, m_currentTimeScale * FOLLOW_INTERVAL);
    float left = m_followTargetUndergroundTime;
    while (left > 0) {
        MoveTo(Vec2(HeroPosition().x, transform().position().y), m_currentTimeScale);
        co_await Seconds(interval);
        left -= interval;
    }
    if (GameObject* dig = m_audioGroundDig.Get())
        Destroy(dig);
    // Without this the last aim would go on moving the boss while it rises.
    StopMove();
    RunStep(4);
}

Routine STBossBoneLord::IWaitThenCharge() {
    Play(ANIM_IDLE, true);
    co_await Seconds(m_waitFinishSkill3Time);
    RunStep(6);
}

void STBossBoneLord::Charge() {
    // Set by hand because OnAnimStart has no case for the run. FixedUpdate needs this state both
    // for its tolerance and to start the loop over on arrival.
    m_bodyState = BodyState::Run;
    MoveTo(FindWallMove(), m_currentTimeScale);
    Play(ANIM_RUN, true);
}

// ---- Throws, rain and summon

std::vector<Vec2> STBossBoneLord::FanTargets(Vec2 hero) const {
    std::vector<Vec2> targets;
    const Vec3 p = transform().position();
    const Vec2 gap = hero - p.xy();
    const float d = std::sqrt(gap.x * gap.x + gap.y * gap.y);
    // Targets lie a third of the distance apart along x, the second of them on the hero. With the
    // boss at 12, the hero at 3 and the same height, the step is 3 and three stones go to 0, 3 and
    // 6: beyond, on and short of the hero.
    const float step = d / 3 * float(m_direction);
    for (int i = 0; i < m_densityBullet; ++i)
        targets.emplace_back(hero.x + step * float(i - 1), p.y);
    return targets;
}

void STBossBoneLord::ThrowStone() {
    const Vec3 shot = m_shotPoint ? m_shotPoint->position() : transform().position();
    if (!m_meteorTossVoice.empty())
        SoundManager::PlaySound3D(m_meteorTossVoice.address, 50, false, shot.xy());
    const std::vector<Vec2> targets = FanTargets(HeroPosition());
    for (size_t i = 0; i < targets.size(); ++i) {
        // Each stone flies a third of a metre higher than the one before: with three stones and a
        // height of 5, the tops are 4, 4.33 and 4.67.
        const float apex = m_maxBulletHeight - float(m_densityBullet - int(i)) / 3;
        BossThrow::Launch(m_objectBullet, &gameObject().root(), shot, targets[i], apex, m_bulletDamage);
    }
}

void STBossBoneLord::RiseUpThrowStone(int n) {
    const Vec3 p = transform().position();
    const Vec3 from(p.x, p.y + 2, p.z);
    // Throws n pairs, one stone to each side, 4 metres further out each time: n = 2 at x 0 gives
    // 4, -4, 8 and -8. The height still counts from m_densityBullet, not from n.
    for (int i = 1; i <= n; ++i) {
        const float apex = m_maxBulletHeight - float(m_densityBullet - i) / 3;
        for (float side : {1.f, -1.f})
            BossThrow::Launch(m_objectBullet, &gameObject().root(), from,
                              Vec2(p.x + side * 4 * float(i), p.y + 2), apex, m_bulletDamage);
    }
}

void STBossBoneLord::RainStone() {
    const BoxCollider2D* area = m_areaRain.Get();
    if (!area)
        return;
    for (int i = 0; i < m_densityRainStone; ++i) {
        const BossArea::Pick pick = BossArea::FreePoint(*area, RAIN_CLEARANCE, m_layerMask, RAIN_DRAWS);
        // A blocked point is only logged; its stone falls all the same.
        if (!pick.found)
            Log::Debug("bosses", "[DEBUG] - {0} - Don't choose position stone!!!", i);
        // The random delay spreads the stones over m_rainStoneTime. The point is fixed now, not
        // when the stone drops.
        StartCoroutine(IRainStone(pick.point, Random::RangeFloat(0, std::max(0.f, m_rainStoneTime))));
    }
}

Routine STBossBoneLord::IRainStone(Vec2 at, float delay) {
    co_await Seconds(delay);
    // Spawned inactive so that flight and damage are set before the stone goes live.
    GameObject* stone = EnemySpawn::At(m_objectBullet, nullptr, Vec3(at.x, at.y, 0), Quat(), false);
    if (!stone)
        co_return;
    if (auto* flight = stone->GetComponent<STEnemyBullet>())
        flight->Init(Vec2(), 0, false);
    if (auto* dealer = stone->GetComponentInChildren<STObjectDealDamage>(true))
        dealer->UpdateDamage(m_rainStoneDamage);
    stone->SetActive(true);
    if (Rigidbody2D* body = stone->GetComponent<Rigidbody2D>())
        body->SetGravityScale(m_rainStoneGravity);
}

void STBossBoneLord::SpawnMonster() {
    // From here on the monsters of the last round are no longer the boss's to destroy; its death
    // removes only those of the latest summon.
    m_summon.ForgetMonsters();
    const BoxCollider2D* area = m_areaSummon.Get();
    if (!area || m_maxMonsterSpawn <= 0)
        return;
    m_cacheSpawnPosition.clear();
    // Many more candidates than a small summon needs give DistinctPoints room to turn down blocked
    // or used ones.
    const int candidates = Random::RangeInt(MIN_CANDIDATES, END_CANDIDATES);
    for (int i = 0; i < candidates; ++i)
        m_cacheSpawnPosition.push_back(BossArea::RandomPoint(*area));
    m_summon.Summon(
        BossArea::DistinctPoints(m_cacheSpawnPosition, m_maxMonsterSpawn, SUMMON_CLEARANCE, m_layerMask),
        m_monster, m_childPortal, gameObject().parent());
}

// ---- Animation callbacks

void STBossBoneLord::OnAnimStart(TrackEntry& e) {
    // Only the main track drives facing and state.
    if (isDead() || e.TrackIndex() != 0)
        return;
    const std::string& name = e.AnimationName();
    // The charge heads for a wall and must keep its own facing, even if the hero is now behind.
    if (name != ANIM_RUN)
        FaceHero();
    // Names not listed leave the state alone, so Move and Run, set just before their animations
    // play, survive this callback.
    if (name == ANIM_APPEAR || name == ANIM_IDLE || name == ANIM_ATTACK2_RISE_UP)
        m_bodyState = BodyState::Idle;
    else if (name == ANIM_ATTACK1)
        m_bodyState = BodyState::Attack;
    else if (name == ANIM_ATTACK3)
        m_bodyState = BodyState::Summon;
}

void STBossBoneLord::OnAnimEvent(TrackEntry& e, const AnimationEvent& ev) {
    if (isDead())
        return;
    // The hero may have moved since the animation began, and ThrowStone spreads its targets by
    // m_direction, so the facing is renewed before any effect.
    FaceHero();
    const std::string& name = e.AnimationName();
    if (name == ANIM_APPEAR) {
        if (ev.name == EVENT_GROWL) {
            Sound(m_appearVoice, 50);
            GameController::ShakeCameraLoop(1);
        } else if (ev.name == EVENT_SHAKE) {
            Sound(m_appearSlam, 10);
            Vibrate();
        }
    } else if (name == ANIM_ATTACK1 && ev.name == EVENT_ATTACK) {
        Vibrate();
        ThrowStone();
    } else if (name == ANIM_ATTACK2_BURROWED_DOWN && ev.name == EVENT_DONE) {
        GameController::ShakeCamera();
        // The body stays off for the whole chase underground; the attack event of the rise
        // switches it back on.
        SetBodyOn(false);
    } else if (name == ANIM_ATTACK2_RISE_UP && ev.name == EVENT_ATTACK) {
        Vibrate();
        SetBodyOn(true);
        if (isNextPhase())
            RiseUpThrowStone(m_densityStoneRiseUp);
    } else if (name == ANIM_ATTACK3 && ev.name == EVENT_ATTACK) {
        Vibrate();
        Sound(m_meteorCallSlam, 20);
        RainStone();
        SpawnMonster();
    }
}

void STBossBoneLord::OnAnimComplete(TrackEntry& e) {
    if (isDead() || e.TrackIndex() != 0)
        return;
    // The run and underground animations loop and are left out on purpose: arrival and the chase
    // timer end them, not a finished cycle.
    const std::string& name = e.AnimationName();
    if (name == ANIM_APPEAR)
        StartCoroutine(IDelayReady(ANIM_IDLE, 1));
    else if (name == ANIM_ATTACK1)
        StartCoroutine(IIdleThen(2));
    else if (name == ANIM_ATTACK2_BURROWED_DOWN)
        RunStep(3);
    else if (name == ANIM_ATTACK2_RISE_UP)
        StartCoroutine(IIdleThen(5));
    else if (name == ANIM_ATTACK3)
        StartCoroutine(IWaitThenCharge());
}

// ---- Hits and death

void STBossBoneLord::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    // The base handles the hit first, so the phase asked for next is the one after it.
    STObjectBoss::OnHit(attackerInfor);
    const float scale = isNextPhase() ? m_timeScaleAnimNextPhase : m_baseTimeScale;
    // Stored as well as applied to the skeleton, since the next moves and the aiming interval read
    // it.
    m_currentTimeScale = scale;
    if (SkeletonAnimation* anim = skeleton.Get(); anim && anim->timeScale != scale)
        anim->timeScale = scale;
    Sound(m_hitAudio, 10);
}

void STBossBoneLord::Dead() {
    STObjectBoss::Dead();
    // FixedUpdate stops acting once the boss is dead, so the velocity has to be cleared here or
    // the body would keep drifting.
    StopMove();
    // This also cancels rain stones still waiting out their delay; those already falling are not
    // touched.
    StopAllCoroutines();
    if (GameObject* dig = m_audioGroundDig.Get())
        Destroy(dig);
    m_summon.DestroyAll();
}

void STBossBoneLord::OnDeadFinish() {
    STObjectBoss::OnDeadFinish();
    Destroy(&gameObject());
}
