/*
 * Runs the fight as a loop of three clips whose events release the attacks and whose completions
 * choose what follows. Skill 1 repeats until m_attackIndex reaches M_COUNTER_ATTACK; then comes
 * skill 2, or in the second phase skill 3 and after it skill 2, which leads back to skill 1.
 * ISchedule puts an idle pause between different skills. Each shot, strike and pod waits in a
 * coroutine of its own, so Dead can cancel those still pending. m_scale links skill 2 to
 * FixedUpdate, which resizes the body and its hit circle while the flag is set.
 */
#include "bosses/STBossJungleGuardian.h"

#include <cmath>

#include "bosses/BossAimedShot.h"
#include "bosses/BossHelpers.h"
#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STPlayerStats.h"
#include "level/GameController.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {
constexpr float APPEAR_SOUND_DISTANCE = 50; // metres
constexpr float VOICE_DISTANCE = 30;
constexpr float HIT_SOUND_DISTANCE = 10;
constexpr float ENTRANCE_WAIT = 1; // seconds before the entrance animation
constexpr float START_DELAY = 1;   // seconds between the entrance and the fight
constexpr int FREEZE_FRAMES = 3;   // the entrance pose is held from this frame on
const Vec3 SLAM_VIBRATION{0.3f, 0.3f, 0};
constexpr float SLAM_VIBRATION_SECONDS = 0.5f;
// Candidate points of a rain: a whole number in [50, 200).
constexpr int POOL_MIN = 50, POOL_END = 200;
} // namespace

void STBossJungleGuardian::VisitFields(FieldVisitor& v) {
    STObjectBoss::VisitFields(v);
    v.Field("m_nextPhaseRatio", m_nextPhaseRatio);
    v.Field("m_bodyDamage", m_bodyDamage);
    v.Field("m_bulletDamage", m_bulletDamage);
    v.Field("m_thunderDamage", m_thunderDamage);
    v.Field("m_speedBullet", m_speedBullet);
    v.Field("m_maxHeightCannonShoot", m_maxHeightCannonShoot);
    v.Field("m_timeDelayIdleSkill", m_timeDelayIdleSkill);
    v.Field("m_timeDelayBulletShoot", m_timeDelayBulletShoot);
    v.Field("m_timeDelayBulletCannon", m_timeDelayBulletCannon);
    v.Field("m_rainThunderTime", m_rainThunderTime);
    v.Field("m_densityBulletShoot", m_densityBulletShoot);
    v.Field("m_densityBulletCannon", m_densityBulletCannon);
    v.Field("m_densityThunder", m_densityThunder);
    v.Field("m_headShoot", m_headShoot);
    v.Field("m_backShoot", m_backShoot);
    v.Field("m_handCollider", m_handCollider);
    v.Field("m_thunderArea", m_thunderArea);
    v.Field("m_rainBulletArea", m_rainBulletArea);
    v.Field("m_bullet", m_bullet);
    v.Field("m_bulletCannon", m_bulletCannon);
    v.Field("m_thunderEffect", m_thunderEffect);
    v.Field("m_layerObstacle", m_layerObstacle);
    v.Field("m_audioAppear", m_audioAppear);
    v.Field("m_audioDie", m_audioDie);
    v.Field("m_audioGiantSlam", m_audioGiantSlam);
    v.Field("m_audioGiantVoice", m_audioGiantVoice);
    v.Field("m_audioMutilBullet", m_audioMutilBullet);
    v.Field("m_audioTripleBullet", m_audioTripleBullet);
    v.Field("m_hitAudio", m_hitAudio);
}

bool STBossJungleGuardian::isNextPhase() const {
    // Equality counts: with a ratio of 0.5 the second phase holds at exactly half health.
    return m_nextPhaseRatio >= HpRatio();
}

// ---- Creation and entrance

void STBossJungleGuardian::Awake() {
    STObjectBoss::Awake();
    if (GameObject* body = gameObject().FindChild("body")) {
        m_body = body;
        // Body and hand both deal m_bodyDamage, but each has its own dealer, so the value is
        // handed to both.
        if (auto* dealer = body->GetComponent<STObjectDealDamage>())
            dealer->UpdateDamage(m_bodyDamage);
        // The box serves as the measure from which FixedUpdate derives the hit circle.
        m_colliderBody = body->GetComponent<BoxCollider2D>();
    }
    if (BoxCollider2D* hand = m_handCollider.Get())
        if (auto* dealer = hand->GetComponent<STObjectDealDamage>())
            dealer->UpdateDamage(m_bodyDamage);
    m_collider = GetComponent<CircleCollider2D>();
    m_cacheSpawnPosition.clear();
}

void STBossJungleGuardian::Init() {
    const Vec3 s = transform().localScale();
    // The authored scale is kept because LookAtPlayer overwrites the transform's scale and always
    // starts again from this one.
    m_baseScale = Vec2(s.x, s.y);
    if (SkeletonAnimation* anim = skeleton.Get()) {
        const Vec3 k = anim->transform().localScale();
        m_skeletonScale = Vec2(k.x, k.y);
        // The handlers receive names alone, without the track, so a clip is told apart by its name
        // on whichever track it plays. A flinch matches no branch and leaves the skill loop
        // untouched.
        Listen(anim->onStart, [this](TrackEntry& e) { OnAnimStart(e.AnimationName()); });
        Listen(anim->onEvent,
               [this](TrackEntry& e, const AnimationEvent& ev) { OnAnimEvent(e.AnimationName(), ev.name); });
        Listen(anim->onComplete, [this](TrackEntry& e) { OnAnimComplete(e.AnimationName()); });
    }
    m_scale = false;
    m_direction = m_faceDirection = m_baseScale.x > 0 ? -1 : 1;
    m_attackIndex = 0;
    // Lets the skeleton run for a few frames and then stops its clock, which IVisible starts
    // again.
    StartCoroutine(IFreeze());
}

Routine STBossJungleGuardian::IFreeze() {
    co_await Frames(FREEZE_FRAMES);
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->timeScale = 0;
}

void STBossJungleGuardian::OnAppear() {
    StartCoroutine(IVisible());
}

Routine STBossJungleGuardian::IVisible() {
    SetVirtualCamera(true);
    co_await Seconds(ENTRANCE_WAIT);
    Sound(m_audioAppear, APPEAR_SOUND_DISTANCE);
    SkeletonAnimation* anim = skeleton.Get();
    if (!anim || !anim->HasAnimation(ANIM_APPEAR)) {
        // Nothing to wait for: the fight starts after the start delay.
        if (anim)
            anim->timeScale = 1;
        // Takes the place of the entrance clip's completion, which would otherwise lead to the
        // same call.
        StartCoroutine(IDelayReady(ANIM_IDLE, START_DELAY));
        co_return;
    }
    anim->SetAnimation(0, ANIM_APPEAR, false);
    // The clock was stopped by IFreeze. Left at 0, the entrance would never complete and the fight
    // would never begin.
    anim->timeScale = 1;
}

// ---- The skill loop

void STBossJungleGuardian::StartBoss() {
    FirstSkill();
}

// Common start of the three skills: it turns to the hero once and plays the clip a single time.
// The boss does not turn again during the clip, and the rest happens in its events and its
// completion.
void STBossJungleGuardian::PlaySkill(const char* animation) {
    if (isDead())
        return;
    LookAtPlayer();
    Play(animation, false);
}

void STBossJungleGuardian::FirstSkill() {
    PlaySkill(ANIM_ATTACK1);
}
void STBossJungleGuardian::SecondSkill() {
    PlaySkill(ANIM_ATTACK2);
}
void STBossJungleGuardian::ThirdSkill() {
    PlaySkill(ANIM_ATTACK3);
}

void STBossJungleGuardian::LookAtPlayer() {
    const STPlayerStats* hero = player.Get();
    if (!hero)
        return;
    m_direction = transform().position().x > hero->transform().position().x ? -1 : 1;
    // m_faceDirection has the opposite sign of the authored width, so that sign cancels out and
    // the result is the width's size times m_direction. For a hero on the right, a width of 2
    // gives 2 * -1 * -1 = 2 and a width of -2 gives -2 * -1 * 1 = 2.
    transform().SetLocalScale(
        Vec3(m_baseScale.x * float(-m_direction) * float(m_faceDirection), m_baseScale.y, 1));
}

void STBossJungleGuardian::OnAnimStart(const std::string& name) {
    if (isDead())
        return;
    if (name == ANIM_APPEAR || name == ANIM_IDLE) {
        m_bodyState = BodyState::Idle;
    } else if (name == ANIM_ATTACK1) {
        m_bodyState = BodyState::Attack;
        // Counted when the clip starts, so by its completion the running attack is already
        // included.
        ++m_attackIndex;
    } else if (name == ANIM_ATTACK2) {
        // From here until the clip completes, or the boss dies, FixedUpdate copies the bone's
        // scale to the body.
        m_scale = true;
        Sound(m_audioGiantVoice, VOICE_DISTANCE);
        m_bodyState = BodyState::Attack;
    } else if (name == ANIM_ATTACK3) {
        m_bodyState = BodyState::Attack;
    }
}

void STBossJungleGuardian::OnAnimEvent(const std::string& name, const std::string& event) {
    if (isDead() || event != EVENT_ATTACK)
        return;
    if (name == ANIM_ATTACK1) {
        Sound(m_audioTripleBullet, APPEAR_SOUND_DISTANCE);
        Shoot();
    } else if (name == ANIM_ATTACK2) {
        // The hand strikes from this event to the end of the clip, not during the wind-up before
        // it.
        if (BoxCollider2D* hand = m_handCollider.Get())
            hand->SetEnabled(true);
        Sound(m_audioGiantSlam, VOICE_DISTANCE);
        GameController::VibrateCustom(SLAM_VIBRATION, SLAM_VIBRATION_SECONDS);
        RainThunder();
    } else if (name == ANIM_ATTACK3) {
        Sound(m_audioMutilBullet, VOICE_DISTANCE);
        CannonShoot();
    }
}

void STBossJungleGuardian::OnAnimComplete(const std::string& name) {
    if (isDead())
        return;
    if (name == ANIM_APPEAR) {
        StartCoroutine(IDelayReady(ANIM_IDLE, START_DELAY));
    } else if (name == ANIM_ATTACK1) {
        // With a limit of 3, the completions see 1, 2 and 3: the first two repeat the attack
        // without a pause, the third moves on.
        if (m_attackIndex < M_COUNTER_ATTACK) {
            FirstSkill();
            return;
        }
        // Cleared before the next skill is scheduled, so the following round of skill 1 counts
        // from the start again.
        m_attackIndex = 0;
        StartCoroutine(ISchedule(isNextPhase() ? 3 : 2));
    } else if (name == ANIM_ATTACK2) {
        // The flag goes down before the body's scale is reset; otherwise the next FixedUpdate
        // would write the bone's scale over it.
        m_scale = false;
        if (BoxCollider2D* hand = m_handCollider.Get())
            hand->SetEnabled(false);
        if (GameObject* body = m_body.Get())
            body->transform().SetLocalScale(Vec3(1, 1, 1));
        // Closes the loop by going back to skill 1.
        StartCoroutine(ISchedule(1));
    } else if (name == ANIM_ATTACK3) {
        StartCoroutine(ISchedule(2));
    }
}

// Idle, then skill 1, 2 or 3. The third skill always waits the second-phase pause; the others wait it in
// the second phase (as judged when the wait begins) and the default pause otherwise.
Routine STBossJungleGuardian::ISchedule(int skill) {
    // Looped, because the pause is set by the timers below and may outlast the clip.
    Play(ANIM_IDLE, true);
    const bool phaseDelay = skill == 3 || isNextPhase();
    co_await Seconds(phaseDelay ? m_timeDelayIdleSkill : M_TIME_DEFAULT_IDLE);
    // The boss may have died during the pause, so this is asked again after the wait.
    if (isDead())
        co_return;
    if (skill == 1)
        FirstSkill();
    else if (skill == 2)
        SecondSkill();
    else
        ThirdSkill();
}

// ---- The attacks

void STBossJungleGuardian::Shoot() {
    // k = 0, 1, 2... while k < the density: a density of 2.5 gives three shots, 0 or less none.
    for (int k = 0; float(k) < m_densityBulletShoot; ++k)
        StartCoroutine(IShootOne(float(k) * m_timeDelayBulletShoot));
}

// All shots of a volley are started by the same event and wait side by side, each for its own
// multiple of the delay: at 0.3 seconds they leave after 0, 0.3 and 0.6. A shot whose muzzle or
// hero is gone when its time comes is dropped.
Routine STBossJungleGuardian::IShootOne(float delay) {
    co_await Seconds(delay);
    const Transform* muzzle = m_headShoot.Get();
    const STPlayerStats* hero = player.Get();
    // Aimed when it leaves, at the hero's chest, so later shots follow a moving hero.
    if (muzzle && hero)
        BossAimedShot::Fire(m_bullet, gameObject().parent(), muzzle->position(),
                            hero->transform().position() + Vec3(0, 1, 0), m_speedBullet, m_bulletDamage);
}

std::vector<Vec2> STBossJungleGuardian::RainPoints(const BoxCollider2D& area, float density) {
    // A fresh pool of candidates for every rain, then one free point per shot: k = 0, 1, 2... while k is
    // below the density, so 2.5 gives three and 0 or less none.
    const int pool = Random::RangeInt(POOL_MIN, POOL_END);
    // Without this the candidates of earlier rains would stay in the pool and be drawn again, even
    // those from the other skill's area, since thunder and cannon share it.
    m_cacheSpawnPosition.clear();
    for (int i = 0; i < pool; ++i)
        m_cacheSpawnPosition.push_back(BossArea::RandomPoint(area));
    // Rounding up gives the same number as counting k while it is below the density: 2 stays 2 and
    // 2.1 becomes 3.
    const int shots = density > 0 ? int(std::ceil(density)) : 0;
    // The callers start one attack per returned point, so the size of this result decides how many
    // fall. It is a list of its own, independent of the shared pool.
    return BossArea::DistinctPoints(m_cacheSpawnPosition, shots, Vec2(1, 1), m_layerObstacle);
}

void STBossJungleGuardian::RainThunder() {
    // Each strike draws its own delay between 0 and m_rainThunderTime, so they fall in no fixed
    // order, unlike the evenly spaced pods. Without an area no strike is started.
    if (const BoxCollider2D* area = m_thunderArea.Get())
        for (const Vec2& point : RainPoints(*area, m_densityThunder))
            StartCoroutine(IThunder(Random::RangeFloat(0, m_rainThunderTime), point));
}

// The point is taken by value because the coroutine goes on after the caller's loop and its list
// are gone; a reference would dangle after the wait.
Routine STBossJungleGuardian::IThunder(float delay, Vec2 point) {
    co_await Seconds(delay);
    GameObject* strike = EnemySpawn::At(m_thunderEffect, &gameObject().root(), Vec3(point.x, point.y, 0));
    if (!strike)
        co_return;
    // The damage is set on the spawned strike itself, so a change to m_thunderDamage reaches
    // strikes not yet spawned.
    if (auto* dealer = strike->GetComponentInChildren<STObjectDealDamage>(true))
        dealer->UpdateDamage(m_thunderDamage);
}

void STBossJungleGuardian::CannonShoot() {
    const BoxCollider2D* area = m_rainBulletArea.Get();
    if (!area)
        return;
    // Numbers the pods for their delays: at 0.2 seconds they leave after 0, 0.2 and 0.4, in the
    // order of the points.
    int j = 0;
    for (const Vec2& point : RainPoints(*area, m_densityBulletCannon))
        StartCoroutine(ICannon(float(j++) * m_timeDelayBulletCannon, point));
}

Routine STBossJungleGuardian::ICannon(float delay, Vec2 point) {
    co_await Seconds(delay);
    const Transform* muzzle = m_backShoot.Get();
    if (!muzzle)
        co_return;
    // Read after the wait, so the pod leaves from where the muzzle is by then. The landing point,
    // in contrast, was fixed when the rain began.
    const Vec3 from(muzzle->position().x, muzzle->position().y, 0);
    GameObject* shell = BossThrow::Launch(m_bulletCannon, &gameObject().root(), from, point,
                                          m_maxHeightCannonShoot, m_bulletDamage);
    // The pod leaves turned toward where it will land.
    const Vec2 dir = BossMotion::Direction(from.xy(), point);
    // A zero direction has no angle, so a pod landing where it starts keeps its rotation. The
    // angle is measured from the positive x axis: a point level with the muzzle on its right gives
    // 0.
    if (shell && (dir.x != 0 || dir.y != 0))
        shell->transform().SetRotation(Quat::Euler(0, 0, Math::SignedAngle(Vec2(1, 0), dir)));
}

// ---- Slam, hits and death

void STBossJungleGuardian::FixedUpdate(float) {
    // Outside skill 2 the body keeps its normal size and the circle is left alone.
    if (!m_scale)
        return;
    SkeletonAnimation* anim = skeleton.Get();
    Skeleton* rig = anim ? anim->GetSkeleton() : nullptr;
    const Bone* bone = rig ? rig->FindBone(BONE_BODY) : nullptr;
    GameObject* body = m_body.Get();
    // The missing pieces are checked each step, so a skeleton without this bone leaves the body
    // unscaled.
    if (!bone || !body)
        return;
    body->transform().SetLocalScale(Vec3(bone->scaleX, bone->scaleY, 1));
    // The hit circle follows the swelling body box.
    CircleCollider2D* circle = m_collider.Get();
    // Read after the scale has been written, as the box sits on the body and its bounds depend on
    // that scale.
    const BoxCollider2D* box = m_colliderBody.Get();
    if (!circle || !box)
        return;
    const Bounds2D b = box->bounds();
    const Vec2 at = transform().position().xy();
    // The box's bounds are in world space, so the boss's position is subtracted to get an offset.
    // With the boss at (4, 0) and a box centred on (4, 1.5) with a half height of 1.5, the offset
    // is (0, 1.5) and the radius 1.5, so the circle reaches from the boss's feet to the top of the
    // box.
    circle->SetOffset(Vec2(std::abs(at.x - b.center.x), std::abs(at.y - b.center.y)));
    circle->SetRadius(b.extents.y);
}

void STBossJungleGuardian::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    STObjectBoss::OnHit(attackerInfor);
    Sound(m_hitAudio, HIT_SOUND_DISTANCE);
    // The base handling comes first, so this sees whether the hit was the last one.
    if (isDead())
        return;
    // The flinch plays over the running skill, which goes on underneath on track 0.
    Flinch(ANIM_HIT);
}

void STBossJungleGuardian::Dead() {
    STObjectBoss::Dead();
    // Played through the sound manager directly, without the distance that the boss's other sounds
    // pass along.
    if (!m_audioDie.empty())
        SoundManager::PlaySound(m_audioDie.address, false, false);
    // FixedUpdate does not ask whether the boss is dead, so a death in the middle of skill 2 has
    // to lower the flag here.
    m_scale = false;
    if (GameObject* body = m_body.Get())
        body->SetActive(false);
    if (CircleCollider2D* circle = m_collider.Get())
        circle->SetEnabled(false);
    // A death during the slam means the clip's completion returns early and would leave the hand
    // striking.
    if (BoxCollider2D* hand = m_handCollider.Get())
        hand->SetEnabled(false);
    // Shots, strikes and pods not yet released never come; those already out fly on.
    StopAllCoroutines();
}

void STBossJungleGuardian::OnDeadFinish() {
    STObjectBoss::OnDeadFinish();
    // Comes last, after the base class has finished with the object.
    Destroy(&gameObject());
}
