/*
 * Flies between fixed points and attacks on arrival, with m_currentSkillIndex as the thread of the
 * fight: a Start or Schedule method sets it and usually a destination, FixedUpdate flies there,
 * and ReachDestination calls the skill of that index. Animation events then shoot or summon, and
 * animation ends, timers, monster deaths or fade completions choose what follows. NextBehaviour
 * makes the phase choice from the current hit points. The first phase alternates skills 1 and 2;
 * the second goes through 3, 4 and 5 and back to 3.
 */
#include "bosses/STBossStick.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "enemies/STEnemyBulletAttackable.h"
#include "enemies/STObjectMagicLine.h"
#include "enemies/STObjectMonster.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STPlayerStats.h"
#include "level/GameController.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {
constexpr float ENTRANCE_WAIT = 1;     // seconds
constexpr float PORTAL_SECONDS = 0.5f; // the entrance portal opens and closes
constexpr float START_DELAY = 2;
constexpr float AFTER_SHOTS = 2;     // idle after a pair of shots
constexpr float PORTALS_GONE = 2.2f; // the summon's portals close (PortalSummon removes them)
constexpr int SIDE_ROLL_END = 100;   // a roll in [0, 100): 50 or less goes right
constexpr int SIDE_ROLL_RIGHT = 50;
constexpr size_t SCOUT = 0, PLINKY = 1; // entries of m_monsterList

// A squared length below 1e-10 means closer than 0.00001. Destinations are matched to the named
// points by value, so those points must differ from one another: a side point equal to bottomPos
// would end the flight without a skill.
bool Same(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return d.x * d.x + d.y * d.y < 1e-10f;
}
} // namespace

void STBossStick::VisitFields(FieldVisitor& v) {
    STObjectBoss::VisitFields(v);
    v.Field("m_moveSpeed", m_moveSpeed);
    v.Field("m_stunTime", m_stunTime);
    v.Field("m_bulletSpeed", m_bulletSpeed);
    v.Field("m_damage", m_damage);
    v.Field("m_smallBulletDamamge", m_smallBulletDamamge);
    v.Field("m_bigBulletDamage", m_bigBulletDamage);
    v.Field("m_waveBulletDamage", m_waveBulletDamage);
    v.Field("m_monsterScoutAmount", m_monsterScoutAmount);
    v.Field("m_monsterPlinkyAmount", m_monsterPlinkyAmount);
    v.Field("m_portal", m_portal);
    v.Field("m_shotPoint", m_shotPoint);
    v.Field("m_smallBullet", m_smallBullet);
    v.Field("m_bigBullet", m_bigBullet);
    v.Field("m_waveEffect", m_waveEffect);
    v.Field("m_firstSkillDuration", m_firstSkillDuration);
    v.Field("m_childPortal", m_childPortal);
    v.Field("m_monsterList", m_monsterList);
    v.Field("m_magicLine", m_magicLine);
    v.Field("m_audioShoot", m_audioShoot);
    v.Field("monsterSpawnPostitions", monsterSpawnPostitions);
    v.Field("leftPos", leftPos);
    v.Field("rightPos", rightPos);
    v.Field("topPos", topPos);
    v.Field("bottomPos", bottomPos);
    v.Field("upperPos", upperPos);
    v.Field("lowerPos", lowerPos);
}

bool STBossStick::IsSecondPhase() const {
    return m_currentHP <= SECOND_PHASE_RATIO * maxHP;
}

bool STBossStick::hittable() const {
    const CircleCollider2D* c = m_collider.Get();
    return c && c->enabled();
}

// ---- Creation and entrance

void STBossStick::Awake() {
    STObjectBoss::Awake();
    // Transform and body are both moved, here and at the later jumps, so that the physics position
    // agrees with the visible one.
    transform().SetPosition(Vec3(rightPos.x, rightPos.y, 0));
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetPosition(rightPos);
    // MoveTo overwrites m_moveSpeed, so the configured speed is kept here; a ratio applied to the
    // last speed would build up from flight to flight.
    m_baseSpeed = m_moveSpeed;
    if (GameObject* body = gameObject().FindChild("body")) {
        m_body = body;
        if (auto* dealer = body->GetComponent<STObjectDealDamage>())
            dealer->UpdateDamage(m_damage);
    }
    m_magicLines.clear();
    m_collider = GetComponent<CircleCollider2D>();
    if (STObjectDealDamage* wave = m_waveEffect.Get())
        wave->UpdateDamage(m_waveBulletDamage);
}

void STBossStick::Init() {
    const Vec3 s = transform().localScale();
    m_baseScale = Vec2(s.x, s.y);
    m_direction = m_baseScale.x > 0 ? -1 : 1;
    // The portal's and skeleton's scales are recorded before being set to zero; the entrance grows
    // both back to them.
    if (GameObject* portal = m_portal.Get()) {
        const Vec3 k = portal->transform().localScale();
        m_portalScale = Vec2(k.x, k.y);
        portal->transform().SetLocalScale(Vec3(0, 0, 0));
    }
    if (SkeletonAnimation* anim = skeleton.Get()) {
        const Vec3 k = anim->transform().localScale();
        m_skeletonScale = Vec2(k.x, k.y);
        anim->transform().SetLocalScale(Vec3(0, 0, 0));
        Listen(anim->onComplete, [this](TrackEntry& e) { OnAnimComplete(e.AnimationName()); });
        // The event's own name is not looked at, so a second event in an attack animation would
        // shoot or summon again.
        Listen(anim->onEvent,
               [this](TrackEntry& e, const AnimationEvent&) { OnAnimEvent(e.AnimationName()); });
    }
    Listen(GameController::monsterDeadEvent, [this](const Ref<GameObject>& m) { OnMonsterDead(m.Get()); });
}

void STBossStick::OnAppear() {
    StartCoroutine(IVisible());
}

Routine STBossStick::IVisible() {
    SetVirtualCamera(true);
    co_await Seconds(ENTRANCE_WAIT);
    if (GameObject* portal = m_portal.Get())
        TransformTweens::Scale(portal->transform(), Vec3(m_portalScale.x, m_portalScale.y, 1),
                               PORTAL_SECONDS);
    co_await Seconds(ENTRANCE_WAIT);
    StartCoroutine(IDelayReadyFromPortal(m_portal, Vec3(m_skeletonScale.x, m_skeletonScale.y, 1), ANIM_IDLE,
                                         PORTAL_SECONDS, START_DELAY));
}

// ---- Flight

void STBossStick::MoveTo(std::optional<Vec2> destination, float ratio) {
    m_destination = destination;
    if (!destination)
        return;
    m_moveSpeed = m_baseSpeed * ratio;
    const Vec2 at = transform().position().xy();
    m_moveDirection = BossMotion::Direction(at, *destination);
    // The drift to bottomPos happens during the stun, so it does not ask for the run animation.
    if (!Same(*destination, bottomPos))
        Play(ANIM_RUN, true);
    // Direction 1 belongs to a target on the left, -1 to one on the right or straight above or
    // below.
    UpdateDirection(at.x > destination->x ? 1 : -1);
}

void STBossStick::UpdateDirection(int d) {
    m_direction = d;
    transform().SetLocalScale(Vec3(m_baseScale.x * float(d), m_baseScale.y, 1));
}

void STBossStick::StopMove() {
    m_destination.reset();
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2());
}

void STBossStick::FixedUpdate(float dt) {
    // Scouts removed without dying (fallen out of the level), or a summon that brought none, end the wait
    // as the last death would.
    if (m_waitingScouts && !isDead() && m_summon.Monsters().empty())
        ScoutsDown();
    if (isDead() || !m_start || !m_destination)
        return;
    // A faster flight covers more ground in a step, so the arrival distance grows with it: at
    // three times the base speed it is three times ARRIVE_DISTANCE, which makes overshooting the
    // point less likely. A base speed of zero cannot be divided by and takes the plain distance.
    const float tolerance = m_baseSpeed > 0 ? ARRIVE_DISTANCE * m_moveSpeed / m_baseSpeed : ARRIVE_DISTANCE;
    if (BossMotion::MoveBody(myRigidbody.Get(), transform(), *m_destination, m_moveSpeed, dt, tolerance))
        ReachDestination();
}

void STBossStick::ReachDestination() {
    if (isDead() || !m_destination)
        return;
    const Vec2 at = *m_destination;
    if (Same(at, leftPos))
        UpdateDirection(-1);
    else if (Same(at, rightPos))
        UpdateDirection(1);
    // The stun decides what follows the drift. The skill index is still 2 here, so without this
    // return the arrival would start SecondSkill again and switch the collider off.
    if (Same(at, bottomPos)) {
        StopMove();
        return;
    }
    StopMove();
    switch (m_currentSkillIndex) {
    case 1:
        FirstSkill();
        break;
    case 2:
        SecondSkill();
        break;
    case 3:
        ThirdSkill();
        break;
    case 4:
        FourthSkill();
        break;
    case 5:
        DashEnd();
        break;
    default:
        break;
    }
}

void STBossStick::NextBehaviour(const Action& firstPhase, const Action& secondPhase) {
    if (isDead())
        return;
    // An empty action for the phase means idling until something else moves the fight on, such as
    // the last scout's fall or the portal timer.
    const Action& chosen = IsSecondPhase() ? secondPhase : firstPhase;
    if (chosen)
        chosen();
    else
        Play(ANIM_IDLE, true);
}

Vec2 STBossStick::RandomSide() const {
    // Rolls 0 to 50 are 51 of the 100 values, so the right side comes up 51 times in 100. The pick
    // may be the side the boss is already on, and then it arrives almost at once.
    return Random::RangeInt(0, SIDE_ROLL_END) <= SIDE_ROLL_RIGHT ? rightPos : leftPos;
}

// ---- First phase: shots and scouts

void STBossStick::StartBoss() {
    m_start = true;
    ScheduleFirstSkill(true);
}

// The opening round shoots from where the boss stands, after m_firstSkillDuration; later rounds
// fly to a side first and shoot on arrival.
void STBossStick::ScheduleFirstSkill(bool firstTime) {
    m_currentSkillIndex = 1;
    m_firstSkillCounter = 0;
    if (firstTime)
        StartCoroutine(IFirstShots());
    else
        MoveTo(RandomSide(), 1);
}

Routine STBossStick::IFirstShots() {
    co_await Seconds(m_firstSkillDuration);
    if (!isDead())
        FirstSkill();
}

void STBossStick::FirstSkill() {
    ++m_firstSkillCounter;
    Play(ANIM_ATTACK1, false);
}

// Skills 1 and 3 share one animation, and 2 and 4 another; the skill index tells them apart, so it
// must be set before the animation plays and stay until its event.
void STBossStick::OnAnimEvent(const std::string& name) {
    if (isDead())
        return;
    if (name == ANIM_ATTACK1)
        Shoot(m_currentSkillIndex == 1 ? m_smallBullet : m_bigBullet);
    else if (name == ANIM_ATTACK3 && m_currentSkillIndex == 2)
        SpawnMonster(SCOUT, m_monsterScoutAmount);
    else if (name == ANIM_ATTACK3 && m_currentSkillIndex == 4)
        SpawnMonster(PLINKY, m_monsterPlinkyAmount);
}

void STBossStick::OnAnimComplete(const std::string& name) {
    if (isDead())
        return;
    // A round is two shots. The counter is raised before the animation, so the first end sees 1
    // and shoots again, and the second sees 2 and starts the rest.
    if (name == ANIM_ATTACK1 && m_currentSkillIndex == 1) {
        if (m_firstSkillCounter <= 1)
            FirstSkill();
        else
            StartCoroutine(IDelayMoveAfterShoot(2));
    } else if (name == ANIM_ATTACK1 && m_currentSkillIndex == 3) {
        if (m_thirdSkillCounter < 2)
            ThirdSkill();
        else
            StartCoroutine(IDelayMoveAfterShoot(4));
    } else if (name == ANIM_ATTACK3) {
        NextBehaviour(nullptr, nullptr);
    }
}

Routine STBossStick::IDelayMoveAfterShoot(int nextSkill) {
    Play(ANIM_IDLE, true);
    co_await Seconds(AFTER_SHOTS);
    // The phase is read after the rest, so damage taken during it can already turn skill 2 into
    // skill 3. From skill 3 the way leads to skill 4 in both phases.
    if (nextSkill == 2)
        NextBehaviour([this] { StartSecondSkill(); }, [this] { StartThirdSkill(); });
    else
        NextBehaviour([this] { StartFourthSkill(); }, [this] { StartFourthSkill(); });
}

void STBossStick::StartSecondSkill() {
    m_currentSkillIndex = 2;
    MoveTo(topPos, 1);
}

void STBossStick::SecondSkill() {
    Play(ANIM_ATTACK3, false);
    // Untouchable while its scouts live.
    if (CircleCollider2D* c = m_collider.Get())
        c->SetEnabled(false);
    Fade(0.5f, 0.5f, 0, nullptr);
}

void STBossStick::OnMonsterDead(const GameObject* monster) {
    if (isDead() || !monster)
        return;
    // Checked against the summon's own list, as the event may report other monsters. The plinkies
    // of skill 4 are handled here too, but their fall starts no stun.
    const std::vector<GameObject*> live = m_summon.Monsters();
    if (std::find(live.begin(), live.end(), monster) == live.end())
        return;
    m_summon.MonsterDead(monster);
    if (m_summon.Monsters().empty() && m_currentSkillIndex == 2)
        ScoutsDown();
}

// Reached from the last scout's death or from FixedUpdate; clearing m_waitingScouts keeps
// FixedUpdate from ending the same wait a second time.
void STBossStick::ScoutsDown() {
    // The last scout fell: the boss is hittable again and stunned.
    m_waitingScouts = false;
    Fade(1, 0.5f, 0, nullptr);
    if (CircleCollider2D* c = m_collider.Get())
        c->SetEnabled(true);
    NextBehaviour([this] { MoveTo(bottomPos, STUN_DRIFT_RATIO); }, [this] { StartThirdSkill(); });
    StartCoroutine(IStun());
}

Routine STBossStick::IStun() {
    // The body object carries the contact damage, so the stunned boss deals none through it until
    // it is switched on again.
    if (GameObject* body = m_body.Get())
        body->SetActive(false);
    m_bodyState = BodyState::Stun;
    Play(ANIM_IDLE2, true);
    co_await Seconds(m_stunTime);
    if (GameObject* body = m_body.Get())
        body->SetActive(true);
    m_bodyState = BodyState::Normal;
    NextBehaviour([this] { ScheduleFirstSkill(false); }, [this] { StartThirdSkill(); });
}

// ---- Second phase: big shots, plinkies, dashes

void STBossStick::StartThirdSkill() {
    m_currentSkillIndex = 3;
    m_thirdSkillCounter = 0;
    MoveTo(RandomSide(), 1);
}

void STBossStick::ThirdSkill() {
    ++m_thirdSkillCounter;
    Play(ANIM_ATTACK1, false);
}

void STBossStick::StartFourthSkill() {
    m_currentSkillIndex = 4;
    MoveTo(topPos, 1);
}

// Unlike in SecondSkill, the collider is left on and no death is waited for: IDelayDestroyPortal
// leads on to the dashes.
void STBossStick::FourthSkill() {
    Play(ANIM_ATTACK3, false);
}

void STBossStick::StartFifthSkill() {
    // Reset here and not in FifthSkill, which runs twice per round.
    m_fifthSkillCounter = 0;
    m_currentSkillIndex = 5;
    FifthSkill();
}

// The hero's height against leftPos.y picks the lane, the low one when there is no hero. With
// upperPos (-8, 5) and lowerPos (8, 1), the high dash goes from (-8, 5) to (8, 5) and the low one
// from (8, 1) to (-8, 1): both keep their starting height.
void STBossStick::FifthSkill() {
    const STPlayerStats* hero = player.Get();
    const bool high = hero && hero->transform().position().y > leftPos.y;
    const Vec2 place = high ? upperPos : lowerPos;
    transform().SetPosition(Vec3(place.x, place.y, 0));
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetPosition(place);
    const Vec2 target(high ? lowerPos.x : upperPos.x, place.y);
    UpdateDirection(high ? -1 : 1);
    Play(ANIM_IDLE, true);
    // One second of delay and one of fading in give the hero two seconds before the dash, which
    // starts in the completion.
    Fade(1, 1, 1, [this, target] { MoveTo(target, DASH_SPEED_RATIO); });
}

// After the first dash the boss fades out and FifthSkill picks a lane again from the hero's new
// height; after the second it returns to rightPos and the shots.
void STBossStick::DashEnd() {
    ++m_fifthSkillCounter;
    if (m_fifthSkillCounter == 1)
        Fade(0, 0.5f, 0, [this] { NextBehaviour(nullptr, [this] { FifthSkill(); }); });
    else
        Fade(0, 0.5f, 0, [this] { AppearAfterFifthSkill(); });
}

void STBossStick::AppearAfterFifthSkill() {
    transform().SetPosition(Vec3(rightPos.x, rightPos.y, 0));
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetPosition(rightPos);
    UpdateDirection(1);
    Fade(1, 0.5f, 0, [this] { StartThirdSkill(); });
}

// ---- Shots and summons

void STBossStick::Shoot(const AssetRef& bullet) {
    const Transform* muzzle = m_shotPoint.Get();
    const STPlayerStats* hero = player.Get();
    if (!muzzle || !hero)
        return;
    const Vec3 from = muzzle->position();
    const Vec2 aim = BossMotion::Direction(from.xy(), hero->transform().position().xy());
    GameObject* shot = EnemySpawn::At(bullet, gameObject().parent(), from, Quat());
    if (!shot)
        return;
    auto record = std::make_shared<DamageDealerInfo>();
    // The damage follows from the template: the addresses are compared, and a bullet other than
    // m_smallBullet counts as big.
    record->damage = bullet.address == m_smallBullet.address ? m_smallBulletDamamge : m_bigBulletDamage;
    record->attacker = &shot->transform();
    if (auto* flight = shot->GetComponent<STEnemyBulletAttackable>())
        flight->Init(aim, m_bulletSpeed, record);
    if (!m_audioShoot.empty())
        SoundManager::PlaySound(m_audioShoot.address, false, false);
}

void STBossStick::SpawnMonster(size_t templateIndex, int amount) {
    m_summon.ForgetMonsters();
    m_magicLines.clear();
    if (templateIndex >= m_monsterList.size())
        return;
    // Distinct summon points, each drawn uniformly from those not yet taken.
    std::vector<Vec2> free = monsterSpawnPostitions;
    std::vector<Vec2> points;
    // Clamped from both sides: a negative amount gives 0, and 7 wanted from 5 positions gives 5.
    // Taking each drawn point out of the copy keeps it from being drawn again and leaves the
    // configured list whole.
    const size_t count = std::min(size_t(std::max(0, amount)), free.size());
    for (size_t i = 0; i < count; ++i) {
        const size_t k = size_t(Random::RangeInt(0, int(free.size())));
        points.push_back(free[k]);
        free.erase(free.begin() + std::ptrdiff_t(k));
    }
    m_summon.onSpawn = nullptr;
    if (templateIndex == SCOUT) {
        // Each scout is tethered to the boss while it lives.
        m_summon.onSpawn = [this](STObjectMonster& scout) {
            GameObject* line = EnemySpawn::At(m_magicLine, gameObject().parent(), CenterPosition(), Quat());
            if (!line)
                return;
            m_magicLines.emplace_back(line);
            if (auto* tether = line->GetComponent<STObjectMagicLine>())
                tether->Init(center.Get() ? center.Get() : &transform(), &scout.transform());
        };
    }
    m_summon.Summon(points, m_monsterList[templateIndex], m_childPortal, gameObject().parent());
    m_summon.onSpawn = nullptr;
    m_waitingScouts = templateIndex == SCOUT && m_currentSkillIndex == 2;
    // The index is handed over by value, as m_currentSkillIndex may have moved on when the timer
    // ends.
    StartCoroutine(IDelayDestroyPortal(m_currentSkillIndex));
}

Routine STBossStick::IDelayDestroyPortal(int skill) {
    co_await Seconds(PORTALS_GONE);
    m_summon.DestroyPortals();
    co_await NextFrame();
    // The plinkies stay behind as the boss fades away to dash.
    if (skill == 4 && !isDead())
        Fade(0, 2, 0, [this] { NextBehaviour(nullptr, [this] { StartFifthSkill(); }); });
}

// ---- Fading

float STBossStick::Alpha() const {
    const SkeletonAnimation* anim = skeleton.Get();
    const Skeleton* rig = anim ? anim->GetSkeleton() : nullptr;
    return rig ? rig->color.a : 1;
}

void STBossStick::SetAlpha(float alpha) {
    if (SkeletonAnimation* anim = skeleton.Get())
        if (Skeleton* rig = anim->GetSkeleton())
            rig->color = Color(1, 1, 1, alpha);
}

// A completion may carry the next step of the fight, so another fade begun meanwhile cancels that
// step; start one only where nothing is pending.
void STBossStick::Fade(float alpha, float time, float delay, Action completion) {
    // A new fade replaces the running one together with its completion.
    m_fadeTween.Kill();
    Ref<STBossStick> self(this);
    // Starts from the present alpha, so a replaced fade goes on without a jump: cut off at 0.7,
    // the next one begins at 0.7.
    m_fadeTween = Tweens::Virtual(Alpha(), alpha, time,
                                  [self](float a) {
                                      if (STBossStick* s = self.Get())
                                          s->SetAlpha(a);
                                  })
                      .SetDelay(delay)
                      .OnComplete([self, completion] {
                          STBossStick* s = self.Get();
                          if (s && !s->isDead() && completion)
                              completion();
                      });
}

// ---- Hits and death

void STBossStick::Dead() {
    STObjectBoss::Dead();
    StopMove();
    // Timers and the fade are ended before the alpha is restored; a live tween would write over it
    // and the death could play half transparent. With the portal timer stopped, clearing the
    // summon is left to DestroyAll.
    StopAllCoroutines();
    m_fadeTween.Kill();
    SetAlpha(1);
    m_summon.DestroyAll();
}

void STBossStick::OnDeadFinish() {
    STObjectBoss::OnDeadFinish();
    Destroy(&gameObject());
}
