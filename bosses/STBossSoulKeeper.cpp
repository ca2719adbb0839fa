/*
 * Runs a stationary summoner whose fight is a loop driven by its skeleton: the end of one
 * animation picks the next, and the attack event inside an animation does that step's work. Phase
 * summon leads to shield and then to a wait, which ends in a stun once m_currentMonsters is empty;
 * the stun leads back to the summon. When a hit has set m_hasNextPhase, the stun leads instead to
 * soul creeps and repeated shots until m_hasShoot drops. Init must run before the entrance, since
 * it records the scales and attaches the listeners.
 */
#include "bosses/STBossSoulKeeper.h"

#include <algorithm>

#include "bosses/BossAimedShot.h"
#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "enemies/STObjectMonster.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STObjectDealDamageOverTime.h"
#include "hero/STPlayerStats.h"
#include "level/GameController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/log/Log.h"
#include "platform/message/Message.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

namespace {
constexpr float APPEAR_DISTANCE = 50; // metres
constexpr float SUMMON_DISTANCE = 30;
constexpr float SOUL_DISTANCE = 20;
constexpr float HIT_DISTANCE = 15;
constexpr float ENTRANCE_WAIT = 1; // seconds
constexpr float START_DELAY = 1;
constexpr float SHAKE_SECONDS = 1;
constexpr float GROW_SECONDS = 1;            // a phase monster grows to its size
constexpr float WINDOW_EXTRA = 2;            // seconds the shooting window adds to the grow-up time
constexpr float FLOOR_RAY = 10;              // metres a ground monster may be moved down
constexpr int POOL_MIN = 50, POOL_END = 100; // candidate points of a summon: [50, 100)
const Vec3 BEAT_WALL_OFFSET{0, 1, 0};
} // namespace

void STBossSoulKeeper::VisitFields(FieldVisitor& v) {
    STObjectBoss::VisitFields(v);
    v.Field("m_skillSpawn", m_skillSpawn);
    v.Field("m_bodyDamage", m_bodyDamage);
    v.Field("m_bulletDamage", m_bulletDamage);
    v.Field("m_bulletSpeed", m_bulletSpeed);
    v.Field("m_timeGrowUpBoneFly", m_timeGrowUpBoneFly);
    v.Field("m_timeDelayShootBullet", m_timeDelayShootBullet);
    v.Field("m_timeDelayShieldDamage", m_timeDelayShieldDamage);
    v.Field("m_densitySoulCreep", m_densitySoulCreep);
    v.Field("m_shotPoint", m_shotPoint);
    v.Field("m_objectBullet", m_objectBullet);
    v.Field("m_areaSummonSoul", m_areaSummonSoul);
    v.Field("m_areaSummonEntity", m_areaSummonEntity);
    v.Field("m_effectShield", m_effectShield);
    v.Field("m_effectBeatWall", m_effectBeatWall);
    v.Field("m_childPortal", m_childPortal);
    v.Field("m_soulCreep", m_soulCreep);
    v.Field("m_layerMask", m_layerMask);
    v.Field("m_audioAppear", m_audioAppear);
    v.Field("m_audioDie", m_audioDie);
    v.Field("m_audioShoot", m_audioShoot);
    v.Field("m_audioShield", m_audioShield);
    v.Field("m_audioSummonEntity", m_audioSummonEntity);
    v.Field("m_audioSummonSoul", m_audioSummonSoul);
    v.Field("m_hitAudio", m_hitAudio);
}

// Null when the phase table is empty or the index lies outside it; SpawnEntity then summons
// nothing and IStun takes the default stun time.
const NextPhaseBoss* STBossSoulKeeper::CurrentRow() const {
    if (m_currentPhase < 0 || size_t(m_currentPhase) >= m_skillSpawn.size())
        return nullptr;
    return &m_skillSpawn[size_t(m_currentPhase)];
}

// Drops references whose object is gone before copying, so an empty result means that nothing is
// left to wait for. RaiseShield, OnMonsterDead and Update rest on that.
std::vector<GameObject*> STBossSoulKeeper::CurrentMonsters() {
    std::erase_if(m_currentMonsters, [](const Ref<GameObject>& m) { return !m; });
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& m : m_currentMonsters)
        out.push_back(m.Get());
    return out;
}

// ---- Creation and entrance

void STBossSoulKeeper::Awake() {
    STObjectBoss::Awake();
    if (GameObject* body = gameObject().FindChild("body")) {
        m_body = body;
        if (auto* dealer = body->GetComponent<STObjectDealDamage>())
            dealer->UpdateDamage(m_bodyDamage);
    }
    if (GameObject* shield = m_effectShield.Get())
        if (auto* dealer = shield->GetComponentInChildren<STObjectDealDamageOverTime>(true))
            dealer->UpdateDamage(m_bodyDamage, m_timeDelayShieldDamage);
    m_currentMonsters.clear();
}

// The shield's scale is recorded here, before ActiveShield first sets it to zero; read later, it
// could be zero or half-grown and the shield would no longer reach its full size.
void STBossSoulKeeper::Init() {
    m_currentPhase = 0;
    m_immortal = m_hasNextPhase = m_hasShoot = false;
    const Vec3 s = transform().localScale();
    m_baseScale = Vec2(s.x, s.y);
    if (GameObject* shield = m_effectShield.Get()) {
        const Vec3 k = shield->transform().localScale();
        m_shieldScale = Vec2(k.x, k.y);
    }
    if (SkeletonAnimation* anim = skeleton.Get()) {
        const Vec3 k = anim->transform().localScale();
        m_skeletonScale = Vec2(k.x, k.y);
        Listen(anim->onStart, [this](TrackEntry& e) { OnAnimStart(e.AnimationName()); });
        Listen(anim->onEvent,
               [this](TrackEntry& e, const AnimationEvent& ev) { OnAnimEvent(e.AnimationName(), ev.name); });
        Listen(anim->onComplete, [this](TrackEntry& e) { OnAnimComplete(e.AnimationName()); });
        anim->gameObject().SetActive(false);
    }
    Listen(GameController::monsterDeadEvent, [this](const Ref<GameObject>& m) { OnMonsterDead(m.Get()); });
}

void STBossSoulKeeper::OnAppear() {
    StartCoroutine(IVisible());
}

// With an entrance animation, OnAnimComplete starts IDelayReady when it ends; without one, the
// callback clears the flag and the last lines here do so. The flag lives in the coroutine frame,
// so the captured reference holds across the wait.
Routine STBossSoulKeeper::IVisible() {
    SetVirtualCamera(true);
    co_await Seconds(ENTRANCE_WAIT);
    // Without an entrance animation the end of the entrance comes after the roar.
    bool entrance = true;
    RevealSkeleton(ANIM_APPEAR, Vec3(m_skeletonScale.x, m_skeletonScale.y, 1),
                   [&entrance] { entrance = false; });
    m_bodyState = BodyState::Idle;
    co_await Seconds(ENTRANCE_WAIT);
    Sound(m_audioAppear, APPEAR_DISTANCE);
    GameController::ShakeCameraLoop(SHAKE_SECONDS);
    if (!entrance)
        StartCoroutine(IDelayReady(ANIM_IDLE, START_DELAY));
}

void STBossSoulKeeper::StartBoss() {
    Play(ANIM_ATTACK3, false);
}

// ---- The skeleton drives the loop

void STBossSoulKeeper::OnAnimStart(const std::string& name) {
    if (isDead())
        return;
    if (name == ANIM_IDLE)
        m_bodyState = BodyState::Idle;
    else if (name == ANIM_ATTACK2)
        m_bodyState = BodyState::Defense;
    else if (name == ANIM_ATTACK1 || name == ANIM_ATTACK3)
        m_bodyState = BodyState::Summon;
    else if (name == ANIM_ATTACK4)
        m_bodyState = BodyState::Attack;
    else if (name == ANIM_STUN)
        m_bodyState = BodyState::Stun;
}

// The work is done at the animation's attack event, not at its start. An animation replaced before
// its event therefore summons, shields or shoots nothing.
void STBossSoulKeeper::OnAnimEvent(const std::string& name, const std::string& event) {
    if (isDead() || event != EVENT_ATTACK)
        return;
    if (name == ANIM_ATTACK3) {
        Sound(m_audioSummonEntity, SUMMON_DISTANCE);
        SpawnEntity();
    } else if (name == ANIM_ATTACK2) {
        Sound(m_audioShield, SUMMON_DISTANCE);
        RaiseShield();
    } else if (name == ANIM_ATTACK1) {
        Sound(m_audioSummonSoul, SOUL_DISTANCE);
        SpawnSoul();
    } else if (name == ANIM_ATTACK4) {
        Sound(m_audioShoot, SOUL_DISTANCE);
        Shoot();
    }
}

// Chains the loop: skill3 to skill2 to idle behind the shield, and skill1 to skill4, which repeats
// while m_hasShoot is set and then hands over to skill3. Idle and stun have no branch, as they
// loop until a timer or the last monster's fall ends them.
void STBossSoulKeeper::OnAnimComplete(const std::string& name) {
    if (isDead())
        return;
    if (name == ANIM_APPEAR) {
        StartCoroutine(IDelayReady(ANIM_IDLE, START_DELAY));
    } else if (name == ANIM_ATTACK3) {
        Play(ANIM_ATTACK2, false);
    } else if (name == ANIM_ATTACK2) {
        // The boss waits behind its shield; a stun begun meanwhile keeps its own loop.
        if (!m_stun.running())
            Play(ANIM_IDLE, true);
    } else if (name == ANIM_ATTACK1) {
        Play(ANIM_ATTACK4, false);
        StartCoroutine(IGrowUpBoneFly());
    } else if (name == ANIM_ATTACK4) {
        if (m_hasShoot)
            StartCoroutine(IDelayAttackBullet());
        else
            Play(ANIM_ATTACK3, false);
    }
}

Routine STBossSoulKeeper::IDelayAttackBullet() {
    Play(ANIM_IDLE, true);
    co_await Seconds(m_timeDelayShootBullet);
    if (!isDead())
        Play(ANIM_ATTACK4, false);
}

// ---- Summons

std::vector<Vec2> STBossSoulKeeper::FreePoints(const BoxCollider2D& area, int count) {
    // Draws 50 to 99 random candidates and lets DistinctPoints choose from them. SpawnEntity
    // allows for a result shorter than count by dropping its last entries.
    const int pool = Random::RangeInt(POOL_MIN, POOL_END);
    m_cacheSpawnPosition.clear();
    for (int i = 0; i < pool; ++i)
        m_cacheSpawnPosition.push_back(BossArea::RandomPoint(area));
    return BossArea::DistinctPoints(m_cacheSpawnPosition, count, Vec2(1, 1), m_layerMask);
}

void STBossSoulKeeper::SpawnEntity() {
    // Monsters of an earlier summon that still live are no longer waited for.
    m_currentMonsters.clear();
    // Leaving here with nothing summoned does not stall the fight: the list was just cleared, so
    // RaiseShield finds it empty and starts the stun.
    const NextPhaseBoss* row = CurrentRow();
    const BoxCollider2D* area = m_areaSummonEntity.Get();
    if (!row || !area || row->monsterSummon.empty())
        return;
    const std::vector<Vec2> points = FreePoints(*area, int(row->monsterSummon.size()));
    for (size_t i = 0; i < row->monsterSummon.size() && i < points.size(); ++i) {
        const MonsterSummon& entry = row->monsterSummon[i];
        Vec2 at = points[i];
        if (entry.type == MonsterActionType::Ground) {
            // Triggers are left out, so a zone cannot pass for the floor. A point at y = 6 above a
            // floor at y = 1 becomes y = 1; with no floor within FLOOR_RAY metres the point stays.
            ContactFilter2D solids = ContactFilter2D::FromMask(m_layerMask.value);
            solids.useTriggers = false;
            if (const RaycastHit2D floor = Physics2D::Raycast(at, Vec2(0, -1), solids, FLOOR_RAY))
                at.y = floor.point.y;
        }
        GameObject* m = EnemySpawn::At(entry.monster, gameObject().parent(), Vec3(at.x, at.y, 0), Quat());
        if (!m)
            continue;
        auto* monster = m->GetComponent<STObjectMonster>();
        // Held still while it grows; the tween's completion starts its behaviour again.
        if (monster)
            monster->PauseBehaviour();
        m->SetActive(false);
        m_currentMonsters.emplace_back(m);
        Log::Debug("boss", "[DEBUG] - monster = {0} - position = ({1}, {2})", m->name(), at.x, at.y);
        m->SetActive(true);
        const Vec3 scale = m->transform().localScale();
        m->transform().SetLocalScale(Vec3(0, 0, 0));
        // The monster may be destroyed during its second of growth, so the callback holds a Ref
        // and tests it instead of keeping the raw pointer.
        Ref<GameObject> ref(m);
        TransformTweens::Scale(m->transform(), scale, GROW_SECONDS).OnComplete([ref] {
            if (GameObject* g = ref.Get())
                if (auto* b = g->GetComponent<STObjectMonster>())
                    b->StartBehaviour();
        });
    }
}

// The previous creeps are dropped from m_souls first, so the later grow-up message goes to this
// summon's creeps.
void STBossSoulKeeper::SpawnSoul() {
    m_souls.ForgetMonsters();
    const BoxCollider2D* area = m_areaSummonSoul.Get();
    if (!area || m_densitySoulCreep <= 0)
        return;
    m_souls.Summon(FreePoints(*area, m_densitySoulCreep), m_soulCreep, m_childPortal, gameObject().parent());
}

// ---- Shield, stun and phases

void STBossSoulKeeper::ActiveShield(bool active) {
    // Immunity changes at once, even with no shield object and while the shield is still growing.
    m_immortal = active;
    GameObject* shield = m_effectShield.Get();
    if (!shield)
        return;
    if (!active) {
        shield->SetActive(false);
        return;
    }
    shield->SetActive(true);
    shield->transform().SetLocalScale(Vec3(0, 0, 0));
    TransformTweens::Scale(shield->transform(), Vec3(m_shieldScale.x, m_shieldScale.y, 0),
                           M_TIME_ZOOM_SHIELD);
}

void STBossSoulKeeper::RaiseShield() {
    // A row that summoned nothing, or whose monsters already fell, leaves nothing to wait for: the shield
    // does not stay up, and the stun comes at once (only once).
    if (CurrentMonsters().empty()) {
        if (!m_stun.running())
            AllMonstersDown();
        return;
    }
    ActiveShield(true);
}

void STBossSoulKeeper::OnMonsterDead(const GameObject* monster) {
    if (isDead() || !monster)
        return;
    auto it = std::find_if(m_currentMonsters.begin(), m_currentMonsters.end(),
                           [monster](const Ref<GameObject>& m) { return m.Get() == monster; });
    if (it == m_currentMonsters.end())
        return;
    // Removed by hand, since the dying object may still exist when the event arrives and
    // CurrentMonsters would count it. With two monsters, the first death leaves one and the shield
    // stays; the second starts the stun.
    m_currentMonsters.erase(it);
    if (CurrentMonsters().empty())
        AllMonstersDown();
}

// Fires once per shield: AllMonstersDown clears m_immortal, which closes this test until the
// shield is raised again.
void STBossSoulKeeper::Update(float) {
    // A summoned monster removed without dying (fallen out of the level) must not keep the shield up.
    if (m_immortal && !isDead() && CurrentMonsters().empty())
        AllMonstersDown();
}

void STBossSoulKeeper::AllMonstersDown() {
    ActiveShield(false);
    // The old stun is stopped first, so two of them cannot run side by side and both call
    // RefreshAllSkill.
    m_stun.Stop();
    m_stun = StartCoroutine(IStun());
}

Routine STBossSoulKeeper::IStun() {
    Play(ANIM_STUN, true);
    // The stun time is taken once, from the row current when the stun begins. A hit during the
    // stun may move m_currentPhase on, but that shows in the next summon, not in this duration.
    const NextPhaseBoss* row = CurrentRow();
    float duration = row ? row->timeStun : NextPhaseBoss().timeStun;
    Log::Debug("boss", "[DEBUG] - Time stun = {0}", duration);
    while (duration > 0 && !isDead()) {
        co_await NextFrame();
        duration -= Time::deltaTime();
    }
    if (!isDead())
        RefreshAllSkill();
}

// Clearing the flag makes the soul creeps come once, however many hits or rows were passed since
// the last stun.
void STBossSoulKeeper::RefreshAllSkill() {
    if (m_hasNextPhase) {
        m_hasNextPhase = false;
        Play(ANIM_ATTACK1, false);
    } else {
        Play(ANIM_ATTACK3, false);
    }
}

void STBossSoulKeeper::UpdatePhase() {
    const int rows = int(m_skillSpawn.size());
    if (rows == 0 || m_currentPhase >= rows - 1)
        return;
    // With ratios 1, 0.6 and 0.3 and hit points at 0.25, the scan starts at row 2, where 0.3 >=
    // 0.25 holds, so phase 0 jumps to 2 and row 1 is skipped. The rows need falling ratios for
    // this to work.
    const float ratio = HpRatio();
    // From the last row down: a single hit may skip rows; a phase never goes back.
    for (int i = rows - 1; i > m_currentPhase; --i) {
        if (m_skillSpawn[size_t(i)].ratioPhase >= ratio) {
            m_currentPhase = i;
            m_hasNextPhase = true;
            return;
        }
    }
}

// ---- Shots

void STBossSoulKeeper::Shoot() {
    // The target is one metre above the hero's position. Without a muzzle or a hero the shot is
    // skipped, yet the animation loop goes on.
    const Transform* muzzle = m_shotPoint.Get();
    const STPlayerStats* hero = player.Get();
    if (muzzle && hero)
        BossAimedShot::Fire(m_objectBullet, gameObject().parent(), muzzle->position(),
                            hero->transform().position() + Vec3(0, 1, 0), m_bulletSpeed, m_bulletDamage);
}

// While m_hasShoot is set, OnAnimComplete repeats the shot. With the default 3 seconds the window
// lasts 3 + 2 = 5; then the creeps get the grow-up message, and the cleared flag sends the next
// finished shot on to the summon.
Routine STBossSoulKeeper::IGrowUpBoneFly() {
    m_hasShoot = true;
    co_await Seconds(m_timeGrowUpBoneFly + WINDOW_EXTRA);
    if (isDead())
        co_return;
    for (GameObject* soul : m_souls.Monsters())
        SendMessage(*soul, MESSAGE_GROW_UP, std::any(), SendMode::Optional);
    m_hasShoot = false;
}

// ---- Hits and death

void STBossSoulKeeper::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    if (m_immortal)
        EnemySpawn::At(m_effectBeatWall, gameObject().parent(), transform().position() + BEAT_WALL_OFFSET,
                       Quat());
    // A blocked hit has shown its effect above and stops here, before the base class handles it.
    if (m_immortal || isDead())
        return;
    // The base class goes first, because UpdatePhase reads the ratio that this hit leaves.
    STObjectBoss::OnHit(attackerInfor);
    Sound(m_hitAudio, HIT_DISTANCE);
    UpdatePhase();
}

// Stopping the coroutines ends the stun, the shooting window and the idle between shots, so none
// of them can start another animation on a dead boss. The remaining phase monsters and creeps go
// with it.
void STBossSoulKeeper::Dead() {
    STObjectBoss::Dead();
    StopAllCoroutines();
    if (GameObject* body = m_body.Get())
        body->SetActive(false);
    if (GameObject* shield = m_effectShield.Get())
        shield->SetActive(false);
    Sound(m_audioDie, APPEAR_DISTANCE);
    for (GameObject* m : CurrentMonsters())
        Destroy(m);
    m_currentMonsters.clear();
    m_souls.DestroyAll();
}

void STBossSoulKeeper::OnDeadFinish() {
    STObjectBoss::OnDeadFinish();
    Destroy(&gameObject());
}
