/*
 * Runs the golem's fight as a chain in which the end of one body animation picks the next step.
 * The entrance coroutines reveal the boss and report when they are over, and StartBoss then begins
 * the first slam. OnAnimComplete moves the chain on, OnAnimEvent fires bullets and sweeps in
 * mid-clip, and coroutines cover the waits that no clip measures. Slams come in pairs, followed by
 * a ring and a stun, or in the second stage by a choice of attacks; the stun leads back to the
 * slams. Both hands are driven from here, so their positions, colliders and animations must stay
 * in step with the body.
 */
#include "bosses/STBossGiantGolem.h"

#include <cmath>

#include "bosses/BossHelpers.h"
#include "bosses/STBossGiantGolemHand.h"
#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "enemies/STEnemyBullet.h"
#include "hero/STObjectDealDamage.h"
#include "level/GameController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {
constexpr float PI = 3.14159265358979f;
// All three are durations in seconds, passed to the hands' MoveTo.
constexpr float RING_HANDS_RETURN = 0.5f, BIG_HANDS_RETURN = 1, SWEEP_SECONDS = 1;
constexpr float APPEAR_TINT_DELAY = 0.2f;

void PlaySound(const AssetRef& clip) {
    if (!clip.empty())
        SoundManager::PlaySound(clip.address, false, false);
}
} // namespace

// The key strings are separate from the member names, so renaming a member does not rename its
// key, and spellings such as m_bulletDamge must match on the data side. A new tunable has to be
// added here to reach the visitor.
void STBossGiantGolem::VisitFields(FieldVisitor& v) {
    STObjectBoss::VisitFields(v);
    v.Field("m_firstSkillReadyTime", m_firstSkillReadyTime);
    v.Field("m_firstSkillAttackSpeed", m_firstSkillAttackSpeed);
    v.Field("m_bulletSpeed", m_bulletSpeed);
    v.Field("m_thirdSkillSpeed", m_thirdSkillSpeed);
    v.Field("m_handDamage", m_handDamage);
    v.Field("m_bulletDamge", m_bulletDamge);
    v.Field("m_bulletAmount", m_bulletAmount);
    v.Field("m_bigBulletSpeed", m_bigBulletSpeed);
    v.Field("m_bigBulletDamage", m_bigBulletDamage);
    v.Field("m_stunTime", m_stunTime);
    v.Field("m_minManaFractionToSecondStage", m_minManaFractionToSecondStage);
    v.Field("m_shotPoint", m_shotPoint);
    v.Field("m_bullet", m_bullet);
    v.Field("m_bigBullet", m_bigBullet);
    v.Field("m_leftHand", m_leftHand);
    v.Field("m_rightHand", m_rightHand);
    v.Field("m_audioSlamImpact", m_audioSlamImpact);
    v.Field("m_audioSlamVoice", m_audioSlamVoice);
    v.Field("m_audioPunch", m_audioPunch);
    v.Field("m_audioPunchVoice", m_audioPunchVoice);
    v.Field("m_audioShotVoice", m_audioShotVoice);
    v.Field("m_audioAppear", m_audioAppear);
    v.Field("topLeftHandPos", topLeftHandPos);
    v.Field("topRightHandPos", topRightHandPos);
    v.Field("leftHandPos", leftHandPos);
    v.Field("rightHandPos", rightHandPos);
}

std::vector<Vec2> STBossGiantGolem::RingDirections(int amount, int a) {
    std::vector<Vec2> out;
    if (amount <= 0)
        return out;
    // Integer division keeps the step whole. An amount of 6 gives 60 degrees, so a start of 30
    // yields 30, 90, 150, 210, 270 and 330. An amount of 7 gives 51, leaving 54 degrees between
    // the last bullet and the first.
    const int step = 360 / amount;
    for (int i = 0; i < amount; ++i) {
        const float degrees = float(step * i + a);
        const float r = degrees * PI / 180;
        // 0 degrees gives (0, -1), straight down, and 90 degrees gives (1, 0), to the right.
        out.emplace_back(std::sin(r), -std::cos(r)); // the down vector turned about the screen axis
    }
    return out;
}

// Calls fn for the left hand and then the right, skipping a reference that resolves to null, so
// callbacks may use the hand unchecked. Callbacks that need to know the side compare its address
// with m_leftHand.
void STBossGiantGolem::Hands(const std::function<void(STBossGiantGolemHand&)>& fn) {
    for (const Ref<STBossGiantGolemHand>& h : {m_leftHand, m_rightHand})
        if (STBossGiantGolemHand* hand = h.Get())
            fn(*hand);
}

void STBossGiantGolem::HandsPlay(const char* name, bool loop) {
    Hands([&](STBossGiantGolemHand& h) { h.SetAnimation(name, loop); });
}

void STBossGiantGolem::Colliders(bool on) {
    Hands([on](STBossGiantGolemHand& h) { h.ActivateCollider(on); });
}

// Changes only the alpha of body and hands; colliders are handled separately by Colliders.
void STBossGiantGolem::Tint(float a) {
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->color = Color(1, 1, 1, a);
    Hands([a](STBossGiantGolemHand& h) { h.SetColor(1, 1, 1, a); });
}

// The start positions must be read before any attack moves the hands. They are the rest points the
// hands return to after slams, rings and big shots, and the left one also sets the slam height.
void STBossGiantGolem::Awake() {
    STObjectBoss::Awake();
    if (STBossGiantGolemHand* h = m_leftHand.Get())
        m_startLeftHandPos = h->transform().position();
    if (STBossGiantGolemHand* h = m_rightHand.Get())
        m_startRightHandPos = h->transform().position();
    Hands([this](STBossGiantGolemHand& h) {
        if (auto* dealer = h.GetComponentInChildren<STObjectDealDamage>(true))
            dealer->UpdateDamage(m_handDamage);
    });
}

void STBossGiantGolem::Init() {
    // Body and hands stay transparent until IDelayStart sets the alpha back to 1.
    Tint(0);
    if (SkeletonAnimation* anim = skeleton.Get()) {
        Listen(anim->onComplete, [this](TrackEntry& e) { OnAnimComplete(e); });
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent& ev) { OnAnimEvent(e, ev); });
    }
}

// ---- Entrance

void STBossGiantGolem::OnAppear() {
    StartCoroutine(IVisible());
}

// Takes the virtual camera at once; IDelayStart gives it back when the appear clip has played.
Routine STBossGiantGolem::IVisible() {
    PlaySound(m_audioPunchVoice);
    SetVirtualCamera(true);
    co_await Seconds(0.5);
    StartCoroutine(IDelayStart());
}

Routine STBossGiantGolem::IShakeFor(float seconds) {
    for (float t = 0; t < seconds; t += Time::deltaTime()) {
        GameController::ShakeCamera();
        co_await NextFrame();
    }
}

Routine STBossGiantGolem::IDelayStart() {
    PlaySound(m_audioAppear);
    Play(ANIM_APPEAR, false);
    const float appear = Length(ANIM_APPEAR);
    // Started rather than awaited, so the shaking runs alongside the steps below. With a 2 second
    // clip, the body starts at 0, everything becomes visible and the hands start at 0.2, idle
    // begins at 2.2, and EntranceOver follows at 4.2.
    StartCoroutine(IShakeFor(appear));
    co_await Seconds(APPEAR_TINT_DELAY);
    Tint(1);
    HandsPlay(ANIM_APPEAR, false);
    co_await Seconds(appear);
    HandsPlay(ANIM_IDLE, true);
    Play(ANIM_IDLE, true);
    SetVirtualCamera(false);
    co_await Seconds(2);
    EntranceOver();
}

void STBossGiantGolem::StartBoss() {
    m_start = true;
    ScheduleFirstSkill();
}

// ---- Slams

void STBossGiantGolem::ScheduleFirstSkill() {
    StartCoroutine(ISlam());
}

// Raises both hands, waits, then strikes with the hand on the hero's side. The raise clip must end
// before m_firstSkillReadyTime does, because its completion fixes m_slamHandPos and enables the
// colliders. With a 1 second raise and the default 1.5, the landing point is locked half a second
// before the strike.
Routine STBossGiantGolem::ISlam() {
    PlaySound(m_audioSlamVoice);
    Play(ANIM_SKILL_1_1, false);
    HandsPlay(ANIM_SKILL_1_1, false);
    const float raise = Length(ANIM_SKILL_1_1);
    if (STBossGiantGolemHand* h = m_leftHand.Get())
        h->MoveTo(topLeftHandPos, raise);
    if (STBossGiantGolemHand* h = m_rightHand.Get())
        h->MoveTo(topRightHandPos, raise);
    co_await Seconds(m_firstSkillReadyTime);
    if (isDead())
        co_return;
    // The side is chosen from the hero's position now, which may differ from the position used for
    // the locked landing point.
    const bool left = HeroPosition().x < transform().position().x;
    const char* bodyAnim = left ? ANIM_SKILL_1_3_L : ANIM_SKILL_1_3_R;
    Play(bodyAnim, false);
    // Only the chosen hand strikes while the other stays raised. If it is missing, the body clip
    // still plays and its completion carries the chain on.
    if (STBossGiantGolemHand* h = (left ? m_leftHand : m_rightHand).Get()) {
        h->SetAnimation(ANIM_SKILL_1_3_HAND, false);
        h->MoveTo(m_slamHandPos, Length(bodyAnim), [this] {
            GameController::ShakeCamera();
            PlaySound(m_audioSlamImpact);
        });
    }
}

// ---- Rings and the stun

void STBossGiantGolem::SecondSkill() {
    Play(ANIM_SKILL_2, false);
    Hands([this](STBossGiantGolemHand& h) {
        h.MoveTo(&h == m_leftHand.Get() ? m_startLeftHandPos : m_startRightHandPos, RING_HANDS_RETURN);
        h.SetAnimation(ANIM_IDLE, true);
    });
}

void STBossGiantGolem::ShotCircular() {
    PlaySound(m_audioShotVoice);
    const Vec3 from = m_shotPoint ? m_shotPoint->position() : transform().position();
    // The random start angle moves the gaps from ring to ring. With 6 bullets only its remainder
    // by 60 matters: a start of 100 covers the same directions as 40.
    for (const Vec2& dir : RingDirections(m_bulletAmount, Random::RangeInt(0, 180))) {
        GameObject* b = EnemySpawn::At(m_bullet, gameObject().parent(), from, Quat());
        // A failed spawn leaves a gap in the ring, and the other bullets still fly.
        if (!b)
            continue;
        if (auto* dealer = b->GetComponentInChildren<STObjectDealDamage>(true))
            dealer->UpdateDamage(m_bulletDamge);
        if (auto* flight = b->GetComponent<STEnemyBullet>())
            flight->Init(dir, m_bulletSpeed, false);
    }
}

// The flag turns away a second call while a stun is running, which would otherwise schedule a
// second chain of slams. The stun clip loops and has no branch in OnAnimComplete, so only this
// timer ends it.
Routine STBossGiantGolem::IStun() {
    if (m_isStun)
        co_return;
    m_isStun = true;
    Play(ANIM_STUN, true);
    HandsPlay(ANIM_STUN, true);
    Colliders(false);
    co_await Seconds(m_stunTime);
    Play(ANIM_IDLE, true);
    HandsPlay(ANIM_IDLE, true);
    m_isStun = false;
    ScheduleFirstSkill();
}

// ---- The second stage

void STBossGiantGolem::SecondStageChoice() {
    // With BIG_ATTACK_EVERY at 3, the counter goes 0 to 1 and 1 to 2 on two ordinary choices; the
    // third finds 2, resets it and plays the big attack. The count carries over the slams in
    // between.
    if (m_secondStageSkillPlayed >= BIG_ATTACK_EVERY - 1) {
        m_secondStageSkillPlayed = 0;
        FourthSkill();
        return;
    }
    ++m_secondStageSkillPlayed;
    // About one ordinary choice in five goes back to a pair of slams; the rest are sweeps.
    if (Random::RangeInt(0, 100) < SLAM_CHANCE_PERCENT)
        ScheduleFirstSkill();
    else
        ThirdSkill();
}

void STBossGiantGolem::ThirdSkill() {
    Play(ANIM_SKILL_3_READY, false);
    HandsPlay(ANIM_SKILL_3_READY, false);
    // The hands travel for the length of the ready clip, so they should be at the sides when its
    // completion picks the sweeping hand.
    const float ready = Length(ANIM_SKILL_3_READY);
    if (STBossGiantGolemHand* h = m_leftHand.Get())
        h->MoveTo(leftHandPos, ready);
    if (STBossGiantGolemHand* h = m_rightHand.Get())
        h->MoveTo(rightHandPos, ready);
}

void STBossGiantGolem::SwipeHand() {
    PlaySound(m_audioPunch);
    STBossGiantGolemHand* hand = (m_swipeLeftHand ? m_leftHand : m_rightHand).Get();
    if (!hand)
        return;
    // Both ends are copied now because m_swipeLeftHand may be chosen anew before the callback
    // runs, and the callback needs the side this sweep started from.
    const Vec3 own = m_swipeLeftHand ? leftHandPos : rightHandPos;
    const Vec3 other = m_swipeLeftHand ? rightHandPos : leftHandPos;
    hand->SetAnimation(ANIM_SKILL_3_HAND, true);
    // The callback holds a Ref instead of the raw pointer and resolves it again, since the hand
    // may be gone by the time the sweep ends.
    Ref<STBossGiantGolemHand> ref(hand);
    hand->MoveTo(
        other, SWEEP_SECONDS,
        [this, ref, own] {
            if (STBossGiantGolemHand* h = ref.Get()) {
                h->transform().SetPosition(own);
                h->SetAnimation(ANIM_IDLE, true);
            }
            Colliders(false);
        },
        [] { GameController::ShakeCameraWeak(); });
}

void STBossGiantGolem::FourthSkill() {
    Play(ANIM_SKILL_4, false);
    HandsPlay(ANIM_SKILL_4, false);
    Hands([this](STBossGiantGolemHand& h) {
        h.MoveTo(&h == m_leftHand.Get() ? m_startLeftHandPos : m_startRightHandPos, BIG_HANDS_RETURN);
    });
}

// ---- Animation callbacks

void STBossGiantGolem::OnAnimEvent(TrackEntry& e, const AnimationEvent&) {
    if (isDead())
        return;
    const std::string& name = e.AnimationName();
    if (name == ANIM_SKILL_2) {
        ShotCircular();
    } else if (name == ANIM_SKILL_3_L || name == ANIM_SKILL_3_R) {
        SwipeHand();
    } else if (name == ANIM_SKILL_4) {
        ShotCircular();
        const Vec3 from = m_shotPoint ? m_shotPoint->position() : transform().position();
        if (GameObject* big = EnemySpawn::At(m_bigBullet, gameObject().parent(), from, Quat())) {
            if (auto* dealer = big->GetComponentInChildren<STObjectDealDamage>(true))
                dealer->UpdateDamage(m_bigBulletDamage);
            // Aimed at where the hero stands when the event fires, from the same point as the
            // ring.
            if (auto* flight = big->GetComponent<STEnemyBullet>())
                flight->Init(BossMotion::Direction(from.xy(), HeroPosition()), m_bigBulletSpeed, false);
        }
    }
}

// Drives the chain from track 0 only, so a clip layered on another track cannot advance it. Idle,
// the raised-hands loop and the stun match no branch; a coroutine has to move on from those.
void STBossGiantGolem::OnAnimComplete(TrackEntry& e) {
    if (isDead() || e.TrackIndex() != 0)
        return;
    const std::string& name = e.AnimationName();
    if (name == ANIM_SKILL_1_1) {
        Play(ANIM_SKILL_1_2, true);
        HandsPlay(ANIM_SKILL_1_2, true);
        // Locks the landing point at the end of the raise: the hero's x at the left hand's rest
        // height, whichever hand strikes. A hero at x 4 and a rest height of -2 give (4, -2, 0).
        m_slamHandPos = Vec3(HeroPosition().x, m_startLeftHandPos.y, 0);
        Colliders(true);
    } else if (name == ANIM_SKILL_1_3_L || name == ANIM_SKILL_1_3_R) {
        Colliders(false);
        // The first slam makes the counter 1 and schedules another; the second makes it 2, so it
        // is reset and the hands are brought home.
        if (++m_firstSkillCounter < 2) {
            ScheduleFirstSkill();
            return;
        }
        m_firstSkillCounter = 0;
        Play(ANIM_SKILL_1_4, false);
        HandsPlay(ANIM_SKILL_1_4, false);
        const float back = Length(ANIM_SKILL_1_4);
        Hands([this, back](STBossGiantGolemHand& h) {
            h.MoveTo(&h == m_leftHand.Get() ? m_startLeftHandPos : m_startRightHandPos, back, nullptr,
                     [this] {
                         GameController::ShakeCameraWeak();
                         Colliders(false);
                     });
        });
    } else if (name == ANIM_SKILL_1_4) {
        // The stage is read only here, after a pair of slams. A health drop during a ring or stun
        // therefore changes the attacks only once the next pair is done.
        if (SecondStage())
            SecondStageChoice();
        else
            SecondSkill();
    } else if (name == ANIM_SKILL_2 || name == ANIM_SKILL_4) {
        StartCoroutine(IStun());
    } else if (name == ANIM_SKILL_3_READY) {
        // The side must be set before the sweep clip plays, because the clip's event reads it in
        // SwipeHand.
        m_swipeLeftHand = Random::RangeInt(0, 100) < 50;
        Colliders(true);
        PlaySound(m_audioPunchVoice);
        Play(m_swipeLeftHand ? ANIM_SKILL_3_L : ANIM_SKILL_3_R, false);
    } else if (name == ANIM_SKILL_3_L || name == ANIM_SKILL_3_R) {
        // No stun follows a sweep, so sweeps can run back to back until the counter calls for the
        // big attack.
        SecondStageChoice();
    }
}

// ---- Hits and death

void STBossGiantGolem::PunchGround() {
    GameController::ShakeCamera();
    PlaySound(m_audioSlamImpact);
}

void STBossGiantGolem::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    STObjectBoss::OnHit(attackerInfor);
}

void STBossGiantGolem::Dead() {
    STObjectBoss::Dead();
    // Ends pending waits; otherwise a stun running out after death would play idle and schedule a
    // new slam.
    StopAllCoroutines();
    Hands([this](STBossGiantGolemHand& h) { h.Dead(deadAnimation); });
    Colliders(false);
}

void STBossGiantGolem::OnDeadFinish() {
    STObjectBoss::OnDeadFinish();
    Destroy(&gameObject());
}
