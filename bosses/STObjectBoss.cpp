/*
 * Carries a boss from its announcement to its reward, leaving the fight itself to overrides.
 * Entering the zone raises an event heard through the listeners set in Awake; the entrance ends in
 * EntranceOver, whose ready call comes back through OnReadyPlay and starts the fight. At death,
 * OnDeadFinish frees the coin burst and hands the award to a coroutine that outlives the boss. Two
 * file-level containers are shared between bosses: the ids already covered by an award, and the
 * queue of events that the trace drains.
 */
#include "bosses/STObjectBoss.h"

#include <set>

#include "core/CoroutineHelper.h"
#include "core/SoundManager.h"
#include "hero/STGameController.h"
#include "hero/STPlayerStats.h"
#include "level/GameController.h"
#include "level_objects/STObjectCoinPhysics.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/app/Runner.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

namespace {
// Bosses whose group has already been awarded its stars, by instance: several bosses that fall in the same
// moment still award the level once.
std::set<uint64_t> s_awarded;
std::vector<std::string> s_events;

// Without a trace nobody takes the events: only the latest few are kept.
void PushEvent(std::string event) {
    // Checked before the push, so the queue never exceeds MAX_EVENTS: with 64 stored, the oldest
    // is dropped and the new one becomes the 64th.
    if (s_events.size() >= STObjectBoss::MAX_EVENTS)
        s_events.erase(s_events.begin());
    s_events.push_back(std::move(event));
}

// The constant matters for its initialiser alone, which registers the clearing of both containers
// with Statics.
const bool kResetRegistered = [] {
    Statics::Register([] {
        s_awarded.clear();
        s_events.clear();
    });
    return true;
}();

// Runs on the long-lived host: the boss is gone by the time the stars are handed out.
Routine IUpdatePoint(std::vector<Ref<STObjectBoss>> group, uint64_t self, std::vector<uint64_t> groupIds,
                     Vec3 position, std::string deadKey) {
    // With two bosses, the first to fall finds the other at, say, 30 hit points and leaves without
    // an award; when that one falls, the first is gone or at 0, so its routine goes on.
    if (group.size() >= 2) {
        for (const Ref<STObjectBoss>& other : group) {
            const STObjectBoss* b = other.Get();
            // A destroyed boss counts as dead.
            if (b && b->GetInstanceID() != self && b->currentHP() > 0)
                co_return;
        }
    }
    // When two bosses fall together, both pass the scan above. The first to get here records the
    // ids of the whole group, so the second finds its own and stops. The recording has to stay
    // ahead of the first co_await, or the other routine could slip in between.
    if (s_awarded.count(self))
        co_return;
    s_awarded.insert(groupIds.begin(), groupIds.end());
    s_awarded.insert(self);
    PushEvent("stars");
    // The stars go out at 0, 0.25 and 0.5 seconds, numbered 0 to 2, and the dead key fires right
    // after the third. Position and key are copies, since the boss may be destroyed during the
    // waits.
    GameController::UpdatePoint(1, 0, position, 1);
    co_await Seconds(STObjectBoss::STAR_INTERVAL);
    GameController::UpdatePoint(1, 1, position, 1);
    co_await Seconds(STObjectBoss::STAR_INTERVAL);
    GameController::UpdatePoint(1, 2, position, 1);
    if (!deadKey.empty()) {
        PushEvent("key " + deadKey);
        GameController::DoTrigger(deadKey, true, GameController::ObjectRef());
    }
}
// The live bosses for scripted runs: name, hit points and where the fight stands; null while there are none.
nlohmann::json LiveBosses() {
    nlohmann::json list = nlohmann::json::array();
    for (const STObjectBoss* b : Scene::Get().FindObjectsOfType<STObjectBoss>()) {
        const Vec3 p = b->transform().position();
        list.push_back({{"name", b->gameObject().name()},
                        {"hp", b->currentHP()},
                        {"maxHP", b->maxHP},
                        {"phase", b->Phase()},
                        {"x", p.x},
                        {"y", p.y}});
    }
    return list.empty() ? nlohmann::json() : list;
}

// Reading drains the queue, so an event appears in one trace record and not again.
nlohmann::json BossEvents() {
    std::vector<std::string> events = STObjectBoss::TakeEvents();
    return events.empty() ? nlohmann::json() : nlohmann::json(events);
}
} // namespace

// The fight flags and sameBossesInLevel are not visited: they are run-time state, and Awake
// rebuilds the list.
void STObjectBoss::VisitFields(FieldVisitor& v) {
    STObjectInteractive::VisitFields(v);
    v.Field("m_coinPhysic", m_coinPhysic);
    v.Field("visibleRange", visibleRange);
    v.Field("animIdle", animIdle);
    v.Field("animWin", animWin);
    v.Field("visibleCollider", visibleCollider);
    v.Field("coin", coin);
    v.Field("m_virtualCamera", m_virtualCamera);
}

void STObjectBoss::Reflect(TypeBuilder<STObjectBoss>&) {}

std::vector<std::string> STObjectBoss::TakeEvents() {
    std::vector<std::string> out;
    out.swap(s_events);
    return out;
}

void STObjectBoss::NoteEvent(const std::string& what, const GameObject& boss) {
    PushEvent(what + " " + boss.name());
}

// The order of the tests matters: a dead boss usually still has m_bossStarted set, so death is
// asked first. "waiting" covers the gap between the end of the entrance and the start of the
// fight.
const char* STObjectBoss::Phase() const {
    if (isDead())
        return "dying";
    if (m_bossStarted)
        return "fighting";
    if (m_appeared)
        return m_entranceDone ? "waiting" : "appearing";
    return "hidden";
}

void STObjectBoss::Awake() {
    STObjectInteractive::Awake();
    // A boss flinches on a track of its own (Flinch); the base's reaction would take over the running skill.
    hitAnimation.clear();
    // Each boss registers the same functions again. They search the scene when called and hold no
    // pointer to this boss, so its destruction leaves nothing dangling.
    Runner::SetStateField("bosses", LiveBosses);
    Runner::SetTraceField("bosses", LiveBosses);
    Runner::SetTraceField("bossEvents", BossEvents);
    Listen(GameController::bossAppearEvent, [this] {
        // Set before OnAppear, so that Phase already answers "appearing" while the override runs.
        m_appeared = true;
        NoteEvent("appear", gameObject());
        OnAppear();
    });
    Listen(GameController::loadSavePointEvent, [this](std::optional<Vec2> p) { OnResetSavePoint(p); });
    Listen(GameController::stopPlayerEvent, [this](bool isFinish) { OnFinish(isFinish); });
    Listen(GameController::bossReadyEvent, [this] { OnReadyPlay(); });
    Listen(GameController::readyEvent, [this] { OnReady(); });
    if (GameObject* burst = m_coinPhysic.Get())
        if (auto* coins = burst->GetComponent<STObjectCoinPhysics>())
            coins->UpdateCoin(coin);
    sameBossesInLevel.clear();
    for (STObjectBoss* b : Scene::Get().FindObjectsOfType<STObjectBoss>())
        sameBossesInLevel.emplace_back(b);
    // Guarantees that this boss is listed exactly once even if the scene search does not return
    // it. Bosses created later are not added to this list.
    if (std::find(sameBossesInLevel.begin(), sameBossesInLevel.end(), Ref<STObjectBoss>(this)) ==
        sameBossesInLevel.end())
        sameBossesInLevel.emplace_back(this);
}

void STObjectBoss::Start() {
    if (CircleCollider2D* c = visibleCollider.Get())
        c->SetRadius(visibleRange);
    Init();
}

void STObjectBoss::OnDestroy(DestroyReason reason) {
    STObjectInteractive::OnDestroy(reason);
}

// The base applies the hit first, so the bar shows the hit points left after it.
void STObjectBoss::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    STObjectInteractive::OnHit(attackerInfor);
    ReportHp();
}

void STObjectBoss::ReportHp() {
    // The casts cut fractions off: 12.7 would be reported as 12.
    GameController::UpdateBossHp(int(maxHP), int(m_currentHP));
}

void STObjectBoss::OnReadyPlay() {
    // The level's ready call of any boss reaches every boss: one still in its entrance waits for its own.
    if (!player || isDead() || !m_entranceDone || m_bossStarted)
        return;
    m_bossStarted = true;
    NoteEvent("start", gameObject());
    StartBoss();
}

void STObjectBoss::OnReady() {
    StartCoroutine(IReady());
}

Routine STObjectBoss::IReady() {
    co_await NextFrame();
    // Tested after the wait, because the boss may have died or lost its skeleton during that
    // frame.
    if (SkeletonAnimation* anim = skeleton.Get(); anim && !animIdle.empty() && !isDead())
        anim->SetAnimation(0, animIdle, true);
}

TrackEntryHandle STObjectBoss::Play(std::string_view name, bool loop) {
    SkeletonAnimation* anim = skeleton.Get();
    // Callers rely on the empty handle: RevealSkeleton then runs its fallback, and
    // IDelayReadyFromPortal skips its wait.
    if (!anim || name.empty() || !anim->HasAnimation(name))
        return {};
    return anim->SetAnimation(0, name, loop);
}

float STObjectBoss::Length(std::string_view name) const {
    const SkeletonAnimation* anim = skeleton.Get();
    return anim && anim->HasAnimation(name) ? anim->AnimationDuration(name) : 0;
}

void STObjectBoss::Flinch(std::string_view name) {
    SkeletonAnimation* anim = skeleton.Get();
    if (!anim || !anim->HasAnimation(name))
        return;
    anim->SetAnimation(1, name, false);
    // Queued behind the flinch, the empty animation mixes in over 0.1 seconds and gives the pose
    // back to track 0.
    anim->AddEmptyAnimation(1, 0.1f, 0);
}

void STObjectBoss::Sound(const AssetRef& clip, float distance) const {
    if (!clip.empty())
        SoundManager::PlaySound3D(clip.address, distance, false, transform().position().xy());
}

Vec2 STObjectBoss::HeroPosition() const {
    const STPlayerStats* hero = player.Get();
    // The fallback spares callers a null check, but the distance to the hero is then 0 and a
    // direction built from it has no length.
    return hero ? hero->transform().position().xy() : transform().position().xy();
}

GameObject* STObjectBoss::SkeletonObject() const {
    const SkeletonAnimation* anim = skeleton.Get();
    return anim ? &anim->gameObject() : nullptr;
}

bool STObjectBoss::HitHeroInArea(const Collider2D* area, LayerMask mask, int damage) {
    if (!area)
        return false;
    ContactFilter2D filter;
    filter.useTriggers = true;
    // An empty mask leaves the layer filter off; filtering by 0 would match no layer at all.
    if (mask.value != 0) {
        filter.useLayerMask = true;
        filter.layerMask = mask.value;
    }
    std::vector<Collider2D*> found;
    area->OverlapCollider(filter, found);
    for (const Collider2D* c : found) {
        if (!c->gameObject().CompareTag("Player"))
            continue;
        auto record = std::make_shared<DamageDealerInfo>();
        record->damage = damage;
        record->attacker = &transform();
        STGameController::HitPlayer(record);
        return true; // however many of his colliders it covers
    }
    return false;
}

void STObjectBoss::RevealSkeleton(const char* appear, Vec3 scale, std::function<void()> without) {
    if (GameObject* s = SkeletonObject()) {
        // Shrunk before it is activated, so the object can animate without being seen until
        // IRevealSkeleton restores its scale.
        s->transform().SetLocalScale(Vec3(0, 0, 0));
        s->SetActive(true);
    }
    if (!Play(appear, false) && without)
        without();
    StartCoroutine(IRevealSkeleton(scale));
}

Routine STObjectBoss::IRevealSkeleton(Vec3 scale) {
    co_await Frames(3);
    // Looked up again, since the skeleton may have gone during the three frames.
    if (GameObject* s = SkeletonObject())
        s->transform().SetLocalScale(scale);
}

void STObjectBoss::SwitchBody(GameObject* body, Collider2D* collider, bool on) {
    if (body)
        body->SetActive(on);
    if (collider)
        collider->SetEnabled(on);
}

void STObjectBoss::SetVirtualCamera(bool on) {
    if (GameObject* cam = m_virtualCamera.Get())
        cam->SetActive(on);
}

Routine STObjectBoss::IDelayReadyFromPortal(Ref<GameObject> portal, Vec3 scale, const char* idle,
                                            float portalSeconds, float seconds) {
    if (GameObject* s = SkeletonObject())
        s->transform().SetLocalScale(scale);
    if (Play(idle, false)) {
        const float once = Length(idle);
        co_await Seconds(once);
    }
    // The shrinking runs beside this routine, which does not wait for it. With an idle of 1
    // second, portalSeconds 0.5 and seconds 2, the portal is off at 1.5 and the boss ready at 3.
    // The callback holds a Ref, so a portal destroyed meanwhile is skipped.
    if (GameObject* p = portal.Get())
        TransformTweens::Scale(p->transform(), Vec3(0, 0, 0), portalSeconds).OnComplete([portal] {
            if (GameObject* g = portal.Get())
                g->SetActive(false);
        });
    Play(idle, true);
    SetVirtualCamera(false);
    co_await Seconds(seconds);
    EntranceOver();
}

Routine STObjectBoss::IDelayReady(const char* idle, float seconds) {
    Play(idle, true);
    SetVirtualCamera(false);
    co_await Seconds(seconds);
    EntranceOver();
}

void STObjectBoss::EntranceOver() {
    SetVirtualCamera(false);
    // Must precede BossReady, because OnReadyPlay refuses a boss whose entrance is not over. If
    // one boss is ready at 2 seconds and another at 5, the first call starts only the first boss,
    // and the second call starts the other while the running one ignores it.
    m_entranceDone = true;
    NoteEvent("ready", gameObject());
    GameController::BossReady();
}

void STObjectBoss::OnDeadFinish() {
    InitEffectDead();
    if (GameObject* burst = m_coinPhysic.Get()) {
        // The burst is a child of the boss and would be destroyed with it, so it moves up to the
        // boss's parent, keeping its place in the world, before it is switched on.
        burst->SetParent(gameObject().parent(), true);
        burst->transform().SetRotation(Quat());
        burst->SetActive(true);
    }
    NoteEvent("dead", gameObject());
    // Ids are taken now, while the references still resolve; bosses already destroyed are left
    // out.
    std::vector<uint64_t> ids;
    for (const Ref<STObjectBoss>& b : sameBossesInLevel)
        if (const STObjectBoss* boss = b.Get())
            ids.push_back(boss->GetInstanceID());
    CoroutineHelper::NewCoroutine(IUpdatePoint(sameBossesInLevel, GetInstanceID(), std::move(ids),
                                               transform().position(), deadKeyTrigger));
}

// ---- The announcing zone

void BossVisibleRange::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_stop", m_stop);
}

void BossVisibleRange::OnTriggerEnter2D(Collider2D& other) {
    if (m_stop || !other.gameObject().CompareTag("Player"))
        return;
    // Set before the call, so that nothing BossAppear triggers can announce the fight twice.
    m_stop = true;
    GameController::BossAppear();
}
