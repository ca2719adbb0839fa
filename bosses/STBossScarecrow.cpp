/*
 * Runs the fight as a loop driven by skeleton callbacks: dash at the hero, cut when the reach zone
 * reports contact, and after enough cuts pause, summon minions and dash again. m_currentState ties
 * the parts together: FixedUpdate drives the body only in Move, and ReachPlayer starts no cut in
 * Attack. A cut leaves Attack only through OnAnimComplete, so its animation has to finish for the
 * series to go on. Init must run before the entrance, because it records the portal and skeleton
 * sizes that the entrance passes on.
 */
#include "bosses/STBossScarecrow.h"

#include <cmath>

#include "enemies/STMonsterScarecrow.h"
#include "hero/STGameController.h"
#include "hero/STObjectDealDamage.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonGhostRenderer.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

namespace {
constexpr float PORTAL_SECONDS = 0.5f;
}

void STBossScarecrow::VisitFields(FieldVisitor& v) {
    STObjectBoss::VisitFields(v);
    v.Field("m_moveSpeed", m_moveSpeed);
    v.Field("m_scytheDamage", m_scytheDamage);
    v.Field("m_bodyDamage", m_bodyDamage);
    v.Field("m_maxMonsterSpawn", m_maxMonsterSpawn);
    v.Field("m_idleTime", m_idleTime);
    v.Field("m_maxGhostDash", m_maxGhostDash);
    v.Field("m_maxGhostAttack", m_maxGhostAttack);
    v.Field("m_childPortal", m_childPortal);
    v.Field("m_portal", m_portal);
    v.Field("m_detectArea", m_detectArea);
    v.Field("m_attackArea", m_attackArea);
    v.Field("m_summonArea", m_summonArea);
    v.Field("m_playerLayer", m_playerLayer);
    v.Field("m_boyTemplate", m_boyTemplate);
    v.Field("m_skeletonGhost", m_skeletonGhost);
    v.Field("m_audioCut", m_audioCut);
    v.Field("m_audioSummon", m_audioSummon);
}

void STBossScarecrow::Reflect(TypeBuilder<STBossScarecrow>& t) {
    t.Method("ReachPlayer", &STBossScarecrow::ReachPlayer);
}

void STBossScarecrow::Awake() {
    STObjectBoss::Awake();
    if (GameObject* body = gameObject().FindChild("body"))
        if (auto* dealer = body->GetComponent<STObjectDealDamage>())
            dealer->UpdateDamage(m_bodyDamage);
    // The callback holds a Ref and resolves it at each spawn instead of keeping a raw pointer to
    // the boss. Monsters of another type are left unlinked.
    Ref<STBossScarecrow> self(this);
    m_summon.onSpawn = [self](STObjectMonster& m) {
        if (auto* minion = dynamic_cast<STMonsterScarecrow*>(&m))
            minion->Boss = Ref<STObjectInteractive>(self.Get());
    };
}

void STBossScarecrow::Init() {
    m_baseScale = Vec3(1, 1, 1);
    // Both sizes are read before the zeroing below; the other way round, the portal would later be
    // scaled to nothing.
    if (GameObject* portal = m_portal.Get())
        m_portalScale = portal->transform().localScale();
    if (GameObject* s = SkeletonObject())
        m_skeletonScale = s->transform().localScale();
    m_direction = 1;
    if (GameObject* s = SkeletonObject())
        s->transform().SetLocalScale(Vec3(0, 0, 0));
    if (GameObject* portal = m_portal.Get())
        portal->transform().SetLocalScale(Vec3(0, 0, 0));
    // The summon area stays where the level put it while the boss moves and turns.
    if (BoxCollider2D* area = m_summonArea.Get())
        area->gameObject().SetParent(gameObject().parent(), true);
    Ghosts(false, DASH_GHOST_INTERVAL);
    if (SkeletonAnimation* anim = skeleton.Get()) {
        Listen(anim->onComplete, [this](TrackEntry& e) { OnAnimComplete(e); });
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent& ev) { OnAnimEvent(e, ev); });
    }
}

// With the boss at x 5 and the hero at x 3 the direction is -1; equal positions give 1. The scale
// is overwritten, so the root keeps no size of its own beyond the mirroring.
void STBossScarecrow::LookAtPlayer() {
    m_direction = transform().position().x > HeroPosition().x ? -1 : 1;
    transform().SetLocalScale(Vec3(float(m_direction), 1, 1));
}

void STBossScarecrow::Ghosts(bool on, float interval) {
    if (SkeletonGhostRenderer* ghost = m_skeletonGhost.Get()) {
        ghost->spawnInterval = interval;
        ghost->SetGhosting(on);
    }
}

void STBossScarecrow::StopBody() {
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2());
}

// ---- Entrance

void STBossScarecrow::OnAppear() {
    StartCoroutine(IVisible());
}

Routine STBossScarecrow::IVisible() {
    SetVirtualCamera(true);
    co_await Seconds(1);
    if (GameObject* portal = m_portal.Get())
        TransformTweens::Scale(portal->transform(), m_portalScale, PORTAL_SECONDS);
    // The portal takes half of this second to open, then stands open for the other half.
    co_await Seconds(1);
    StartCoroutine(IDelayReadyFromPortal(m_portal, m_skeletonScale, ANIM_IDLE, PORTAL_SECONDS, 2));
}

void STBossScarecrow::StartBoss() {
    m_start = true;
    ScheduleFirstSkill();
}

// ---- Dash and cuts

void STBossScarecrow::ScheduleFirstSkill() {
    m_currentSkillIndex = 1;
    m_firstSkillCounter = 0;
    StartCoroutine(IDashNextFrame());
}

Routine STBossScarecrow::IDashNextFrame() {
    co_await NextFrame();
    Move();
}

// Only a running dash blocks this. A leftover Attack state does not, which lets the series resume
// when the summon animation could not play.
void STBossScarecrow::Move() {
    if (isDead() || m_currentState == BodyState::Move)
        return;
    m_currentState = BodyState::Move;
    Play(ANIM_DASH, true);
    if (GameObject* area = m_detectArea.Get())
        area->SetActive(true);
    Ghosts(true, DASH_GHOST_INTERVAL);
}

void STBossScarecrow::FixedUpdate(float) {
    if (isDead() || !m_start || m_currentState != BodyState::Move)
        return;
    // Closer than TURN_DISTANCE the boss keeps its heading, so it runs past the hero instead of
    // flipping at every small crossing.
    if (std::fabs(transform().position().x - HeroPosition().x) > TURN_DISTANCE)
        LookAtPlayer();
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2(m_direction <= 0 ? -m_moveSpeed : m_moveSpeed, 0));
}

// The zone stays active during a cut, so the state check keeps further contact from restarting the
// animation and counting the same cut twice.
void STBossScarecrow::ReachPlayer(const Ref<Collider2D>&) {
    if (isDead() || m_currentState == BodyState::Attack)
        return;
    FirstSkill();
}

void STBossScarecrow::FirstSkill() {
    StopBody();
    m_currentState = BodyState::Attack;
    ++m_firstSkillCounter;
    Play(ANIM_ATTACK, false);
    // Changes only the spacing of the ghosts: they stay on or off as they were, and a missing
    // renderer counts as off.
    Ghosts(m_skeletonGhost && m_skeletonGhost->IsGhosting(), CUT_GHOST_INTERVAL);
}

// ---- The summon

void STBossScarecrow::ScheduleSecondSkill() {
    StartCoroutine(ISummon());
}

Routine STBossScarecrow::ISummon() {
    StopBody();
    m_currentSkillIndex = 2;
    LookAtPlayer();
    Play(ANIM_IDLE, true);
    m_currentState = BodyState::Attack; // the reach zone starts no cut meanwhile
    co_await Seconds(m_idleTime);
    Sound(m_audioSummon, 10);
    // Normally the animation's event spawns the minions and its completion restarts the dash. When
    // Play fails neither callback comes, so both steps are done here.
    if (!Play(ANIM_SKILL_1, false)) {
        // Without the summon animation the series goes on without it.
        SpawnMonster();
        ScheduleFirstSkill();
    }
}

void STBossScarecrow::SpawnMonster() {
    const BoxCollider2D* area = m_summonArea.Get();
    if (!area || m_maxMonsterSpawn <= 0)
        return;
    m_summon.Summon(BossArea::PointsAlongX(*area, m_maxMonsterSpawn, transform().position().y), m_boyTemplate,
                    m_childPortal, gameObject().parent(), 1);
}

// ---- Animation callbacks

void STBossScarecrow::OnAnimEvent(TrackEntry& e, const AnimationEvent&) {
    if (isDead())
        return;
    const std::string& name = e.AnimationName();
    if (name == ANIM_ATTACK) {
        Ghosts(true, CUT_GHOST_INTERVAL);
        Sound(m_audioCut, 10);
        HitHeroInArea(m_attackArea.Get(), m_playerLayer, m_scytheDamage);
    } else if (name == ANIM_SKILL_1) {
        SpawnMonster();
    }
}

// Completions on other tracks are ignored, and the looping idle and dash match no branch.
// FirstSkill has already counted the finished cut, so with CUTS_BEFORE_SUMMON at 3, for example,
// the third completion leads to the summon.
void STBossScarecrow::OnAnimComplete(TrackEntry& e) {
    if (isDead() || e.TrackIndex() != 0)
        return;
    const std::string& name = e.AnimationName();
    if (name == ANIM_ATTACK) {
        if (GameObject* area = m_detectArea.Get())
            area->SetActive(false);
        Ghosts(false, CUT_GHOST_INTERVAL);
        m_currentState = BodyState::Idle;
        if (m_firstSkillCounter >= CUTS_BEFORE_SUMMON)
            ScheduleSecondSkill();
        else
            Move();
    } else if (name == ANIM_SKILL_1) {
        m_currentState = BodyState::Idle;
        ScheduleFirstSkill();
    }
}

// ---- Death

void STBossScarecrow::Dead() {
    STObjectBoss::Dead();
    // Cancels a pending dash or summon wait; ISummon does not check for death after its pause and
    // would otherwise still play its sound and animation.
    StopAllCoroutines();
    StopBody();
    Ghosts(false, DASH_GHOST_INTERVAL);
    m_summon.DestroyAll();
}

void STBossScarecrow::OnDeadFinish() {
    STObjectBoss::OnDeadFinish();
    Destroy(&gameObject());
}
