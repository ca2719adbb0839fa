// The monsters of Frost Peaks from their shipped templates, with the real hero, on the fixed test clock:
// each kind's main behaviour and its death with the level's monster-dead event.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ConfigLoader.h"
#include "enemies/MonsterParts.h"
#include "enemies/ObjectBase.h"
#include "enemies/ObjectMonsterFire.h"
#include "enemies/STEnemyBullet.h"
#include "enemies/STMonsterBoneFly.h"
#include "enemies/STMonsterKagoru.h"
#include "enemies/STMonsterRockWorm.h"
#include "enemies/STMonsterSoulScarecrow.h"
#include "hero/HeroFixture.h"
#include "hero/STGameController.h"
#include "hero/STGameModel.h"
#include "hero/STObjectDealDamage.h"
#include "level/GameController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonGhostRenderer.h"
#include "platform/message/Message.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Layers.h"
#include "platform/time/Time.h"
#include "support/TestPaths.h"

using namespace platform;

// Drives one monster at a time through its behaviour, by calling its methods, sending it messages
// or moving the hero, and checks state, animation, hits and deaths frame by frame. InArena builds
// a walled floor in a fresh training level, parks the hero outside the walls and sets up the death
// listener; a test then brings the hero in with Place and advances with Frames, FramesUntil or
// FramesVulnerable. Deaths and hero hits collect in dead and heroHits through event listeners, so
// their order and number can be compared. STGameModel::immunity is static state shared with the
// game, which is why tests set it explicitly and TearDown clears it.
class FrostPeaksMonstersScenarioTest : public HeroFixture {
protected:
    void TearDown() override {
        // Several tests leave immunity on when they end. Being static it would outlive the
        // fixture, and the next test's hero would start out unhurtable.
        STGameModel::immunity = false;
        HeroFixture::TearDown();
    }
    // A floor 200 m wide whose top is at y = 0, walls at x = -12 and x = 12, the hero far to the left beyond
    // the wall, and one monster from its template at (x, y).
    template <class T> T* InArena(const char* kind, float x, float y = 0, float scaleX = 1) {
        LoadTraining();
        // The floor's centre is at y = -50 and it is 100 high, so its top is -50 + 50 = 0. It
        // spans x = -100 to 100, which leaves ground under the hero parked at x = -80.
        Solid(Vec2(0, -50), Vec2(200, 100));
        Solid(Vec2(-12.5f, 5), Vec2(1, 10), "wall");
        Solid(Vec2(12.5f, 5), Vec2(1, 10), "wall");
        Place(Vec2(-80, 1));
        InstantiateOptions options;
        options.parent = level;
        options.worldPosition = Vec3(x, y, 0);
        // Created inactive so that the scale is already set when the monster is first activated. A
        // mirrored monster gets a negative x scale but keeps a positive y: scaleX = -1 gives (-1,
        // 1, 1), facing the other way and still upright.
        options.active = false;
        GameObject* m = Instantiate(*Templates::Get(kind), options);
        m->transform().SetLocalScale(Vec3(scaleX, std::fabs(scaleX), 1));
        m->SetActive(true);
        // One test may build several arenas, as the shell beetle's loop does. A second listener
        // would record each death twice, so it is registered on the first call alone.
        if (!countingDead)
            Listen(GameController::monsterDeadEvent,
                   [this](const Ref<GameObject>& g) { dead.push_back(g->name()); });
        countingDead = true;
        // The tests compare this with nullptr before use, so a template without the expected
        // component fails there instead of crashing later.
        return m->GetComponent<T>();
    }
    void Solid(Vec2 at, Vec2 size, const char* layer = "ground") {
        GameObject* g = CreateObject("solid", level);
        g->SetLayer(Layers::IndexOf(layer));
        g->transform().SetPosition(Vec3(at.x, at.y, 0));
        g->AddComponent<BoxCollider2D>()->SetSize(size);
    }
    std::shared_ptr<DamageDealerInfo> HeroHit(int damage) {
        auto info = std::make_shared<DamageDealerInfo>();
        info->damage = damage;
        info->attacker = &hero->transform();
        return info;
    }
    bool KillAndWaitGone(Component* m, int hits = 20) {
        // The Ref turns false once the object is destroyed, while the raw pointer m would dangle.
        // The loop therefore checks g before each touch of m, and callers must not use m after a
        // true result.
        Ref<GameObject> g(&m->gameObject());
        for (int i = 0; i < hits && g && !g->IsPendingDestroy(); ++i)
            SendMessage(m->gameObject(), "OnHit", std::any(HeroHit(25)));
        // All blows land without a frame between them, at most 20 x 25 = 500 damage by default.
        // The wait of 240 frames then covers the death animation; false means the monster outlived
        // either the blows or the wait.
        return FramesUntil([&] { return !g; }, 60 * 4);
    }
    std::vector<STEnemyBullet*> Bullets() { return scene().FindObjectsOfType<STEnemyBullet>(); }
    // Reads track 0. A missing skeleton gives an empty name, so a comparison fails instead of
    // dereferencing null.
    static std::string Playing(const SkeletonAnimation* s) { return s ? s->CurrentAnimationName(0) : ""; }
    // Every hit the hero takes, by damage; immunity is lifted after each so the next one lands too.
    void CountHeroHits() {
        // The listener just records. A test that needs several hits in a row advances with
        // FramesVulnerable, which does the lifting of immunity.
        Listen(STGameController::hitPlayerEvent,
               [this](const std::shared_ptr<DamageDealerInfo>& info) { heroHits.push_back(info->damage); });
    }
    void FramesVulnerable(int n) {
        for (int i = 0; i < n; ++i) {
            // Cleared before every frame, not once, because a hit during one frame may switch
            // immunity on again. After the last frame it can still be set.
            STGameModel::immunity = false;
            Frame();
        }
    }
    std::vector<int> heroHits;

    std::vector<std::string> dead;
    // True once the monster-dead listener is registered; see InArena.
    bool countingDead = false;
};

TEST_F(FrostPeaksMonstersScenarioTest, FrostPeaksIsTheFourthWorldAndMeetsEveryKindUnderItsCountedName) {
    ConfigLoader* config = CreateObject("config")->AddComponent<ConfigLoader>();
    ASSERT_TRUE(config->LoadFromFolder(SourceContentDir()));
    const auto& worlds = config->config.worlds;
    ASSERT_GE(worlds.size(), 4u);
    EXPECT_EQ(worlds[2].worldName, "Sky Ruins");
    EXPECT_EQ(worlds[3].worldName, "Frost Peaks");
    std::vector<std::string> paths;
    for (const LevelConfig& l : worlds[3].levels)
        paths.push_back(l.levelPath);
    // Must stop the test when it fails: the next check takes begin() + 5, which would run past the
    // end of a shorter list.
    ASSERT_GE(paths.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 5),
              (std::vector<std::string>{"4-0", "4-1", "4-2", "4-3", "4-4"}));

    // Monsters of the current kind count by their object name; the older ones and the hazards are met too.
    const std::set<std::string> kinds = {"soul-scarecrow", "rock-worm", "bone-fly", "soul-creep", "kagoru"};
    // Totals over the five levels together, not per level. A kind that is never found reads as 0
    // through operator[] and fails the checks below.
    std::map<std::string, int> met;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "level-4-" + std::to_string(i);
        SCOPED_TRACE(name);
        LoadLevel(name);
        for (const STObjectMonster* m : level->GetComponentsInChildren<STObjectMonster>(true)) {
            EXPECT_TRUE(kinds.count(m->gameObject().name())) << m->gameObject().name();
            ++met[m->gameObject().name()];
        }
        // These older kinds are counted by component type, whatever name their objects carry,
        // unlike the ones above.
        met["shell-beetle"] += int(level->GetComponentsInChildren<ObjectMonster>(true).size());
        met["fireball"] += int(level->GetComponentsInChildren<ObjectMonsterFireBall>(true).size());
        met["fire-spout"] += int(level->GetComponentsInChildren<ObjectMonsterFireShooter>(true).size());
        // The old level is removed and a step run before the next is loaded, so the levels do not
        // stand in the scene together.
        Destroy(level);
        Step();
    }
    for (const std::string& k : kinds)
        EXPECT_GE(met[k], 2) << k << " is met on more than one level";
    for (const char* k : {"shell-beetle", "fireball", "fire-spout"})
        EXPECT_GE(met[k], 2) << k;
}

TEST_F(FrostPeaksMonstersScenarioTest, TheSoulScarecrowSleepsUntilWokenThenDashesSlashesTwiceAndStands) {
    // Mirrored at the start, with the hero placed to its right below, so the later direction of +1
    // shows that it turned toward him.
    auto* sc = InArena<STMonsterSoulScarecrow>("soul-scarecrow", -6, 0, -1);
    ASSERT_NE(sc, nullptr);
    CountHeroHits();
    Place(Vec2(6, 0.5f));
    Settle();
    const float x0 = sc->transform().position().x;
    FramesVulnerable(60);
    EXPECT_NEAR(sc->transform().position().x, x0, 0.05f) << "asleep, it stands";
    EXPECT_EQ(sc->currentState(), STMonsterSoulScarecrow::BodyState::Idle);

    sc->StartBehaviour();
    ASSERT_TRUE(
        FramesUntil([&] { return sc->currentState() == STMonsterSoulScarecrow::BodyState::Move; }, 5));
    EXPECT_EQ(Playing(sc->skeleton.Get()), "dash");
    EXPECT_EQ(sc->direction(), 1) << "it dashes toward the hero";
    EXPECT_TRUE(sc->m_skeletonGhost->IsGhosting()) << "leaving its trail";
    // It reaches him, slashes, dashes on and slashes again: two strikes of its scythe.
    ASSERT_TRUE(FramesUntil([&] { return sc->firstSkillCounter() == 1; }, 120));
    EXPECT_EQ(Playing(sc->skeleton.Get()), "attack");
    int frames = 0;
    // Both conditions are needed: the counter can reach 2 while the second slash is still playing.
    // The 400 frame cap keeps a stuck scarecrow from hanging the test, and the two assertions
    // after the loop tell which condition was missed.
    while (frames < 400 && !(sc->firstSkillCounter() == 2 && Playing(sc->skeleton.Get()) == "idle")) {
        FramesVulnerable(1);
        ++frames;
    }
    ASSERT_EQ(sc->firstSkillCounter(), 2);
    ASSERT_EQ(Playing(sc->skeleton.Get()), "idle");
    // Counts just the hits that carry the scythe's damage, so a hit of another amount in the same
    // stretch does not disturb the check.
    EXPECT_GE(std::count(heroHits.begin(), heroHits.end(), sc->m_scytheDamage), 2) << "each slash strikes";
    EXPECT_FALSE(sc->m_skeletonGhost->IsGhosting());
    // It stands m_idleTime seconds, ignoring the hero in reach, then a new cycle dashes.
    const double stood = Time::time();
    // Reports the hero as reached in the middle of the rest; a scarecrow that reacted would leave
    // idle here and cut the measured time short.
    sc->ReachPlayer();
    EXPECT_EQ(Playing(sc->skeleton.Get()), "idle");
    ASSERT_TRUE(FramesUntil([&] { return Playing(sc->skeleton.Get()) == "dash"; }, 300));
    EXPECT_NEAR(Time::time() - stood, sc->m_idleTime, 0.1);

    // The hero is moved out of the arena first so that he plays no part in the death sequence.
    Place(Vec2(-80, 1));
    EXPECT_TRUE(KillAndWaitGone(sc));
    EXPECT_EQ(dead, std::vector<std::string>{"soul-scarecrow"});
}

TEST_F(FrostPeaksMonstersScenarioTest, TheRockWormPatrolsAloneAndKeepsTheHeroInItsDistanceBand) {
    auto* worm = InArena<STMonsterRockWorm>("rock-worm", 0, 0, 1);
    ASSERT_NE(worm, nullptr);
    Frames(30);
    EXPECT_EQ(Playing(worm->skeleton.Get()), "run") << "with nobody near it patrols";
    EXPECT_FALSE(worm->lookAtPlayer());

    // Too close: a ready worm backs off; further away it closes in.
    struct Case {
        float heroOffset;
        int expect; // +1 toward the hero, -1 away
    };
    // With the attack range on, a hero this near could start an attack, and the direction would no
    // longer show the band alone.
    worm->m_maxAttackRange->gameObject().SetActive(false); // only the band here, no attack
    for (const Case c : {Case{2, -1}, Case{4, 1}}) {
        SCOPED_TRACE(c.heroOffset);
        worm->FollowPlayer();
        // Read again for each case, because the worm has walked during the one before and the
        // offset is measured from where it stands now. At 2 m it must turn away, at 4 m toward
        // him.
        const float x = worm->transform().position().x;
        Place(Vec2(x + c.heroOffset, 0.5f));
        Frames(3);
        EXPECT_EQ(worm->direction(), c.expect);
    }
}

TEST_F(FrostPeaksMonstersScenarioTest,
       TheRockWormLobsItsShellWhereTheHeroStoodAndSkipsTheShotWithNoGroundBelow) {
    struct Case {
        Vec2 from, to;
        float speed;
        float height, duration;
        bool flies;
    };
    // A straight drop from 12 m, a level throw over 10 m, and a speed of 0. The first lasts 7.4 /
    // 5 = 1.48 seconds; the last yields no hop at all, so its zero height and duration are never
    // compared.
    for (const Case& c : {Case{{0, 12}, {0, 0}, 5, 7.4f, 7.4f / 5, true},
                          Case{{0, 0}, {10, 0}, 5, 5, 3, true}, Case{{0, 0}, {10, 0}, 0, 0, 0, false}}) {
        SCOPED_TRACE(c.speed);
        const auto hop = STMonsterRockWorm::Hop(c.from, c.to, 5, c.speed);
        ASSERT_EQ(hop.has_value(), c.flies);
        if (!hop)
            continue;
        EXPECT_NEAR(hop->height, c.height, 1e-4f);
        EXPECT_NEAR(hop->duration, c.duration, 1e-4f);
    }

    auto* worm = InArena<STMonsterRockWorm>("rock-worm", -4, 0, 1);
    ASSERT_NE(worm, nullptr);
    CountHeroHits();
    worm->FollowPlayer();
    Place(Vec2(2.5f, 0.5f));
    Settle();
    // The range callback is called directly with the hero's collider, so the test does not depend
    // on him walking into the trigger.
    worm->PlayerInRange(Ref<Collider2D>(hero->GetComponentInChildren<BoxCollider2D>()));
    ASSERT_TRUE(FramesUntil([&] { return !Bullets().empty(); }, 120)) << "it lobs a shell";
    const float heroX = Pos().x;
    // Ends on a hit or when the shell is gone, so a miss shows up in the next check without
    // waiting out all 600 frames. That check compares the whole list: exactly one hit, of the
    // shell's damage.
    ASSERT_TRUE(FramesUntil([&] { return !heroHits.empty() || Bullets().empty(); }, 600));
    EXPECT_EQ(heroHits, std::vector<int>{worm->m_bulletDamage}) << "it lands where the hero stood";
    EXPECT_NEAR(Pos().x, heroX, 1.5f);
    EXPECT_FALSE(worm->canAttack()) << "cooling down";
    // After the attack it backs away to the far edge of its band, then stands facing him.
    ASSERT_TRUE(FramesUntil([&] { return !worm->canMoveAway(); }, 600));
    EXPECT_EQ(Playing(worm->skeleton.Get()), "idle");
    EXPECT_EQ(worm->direction(), Pos().x > worm->transform().position().x ? 1 : -1);

    // A remembered spot with no ground under it sends nothing.
    worm->PlayerOutRange(nullptr);
    const size_t before = Bullets().size();
    // The floor slab reaches from y = 0 down to -100, so at y = -200 the hero is below it and no
    // ground lies under the spot the worm remembers.
    Place(Vec2(-80, -200));
    worm->PlayerInRange(Ref<Collider2D>(hero->GetComponentInChildren<BoxCollider2D>()));
    // Attack and Shoot run in the same frame as the placement, before the hero can fall further.
    // Shells are compared with the count taken before, which need not be 0.
    worm->Attack();
    worm->Shoot();
    EXPECT_EQ(Bullets().size(), before);

    EXPECT_TRUE(KillAndWaitGone(worm));
    EXPECT_EQ(dead, std::vector<std::string>{"rock-worm"});
}

TEST_F(FrostPeaksMonstersScenarioTest, TheBoneFlyChasesAboveTheHeroHidesBehindItsShieldAndFallsWhenKilled) {
    auto* fly = InArena<STMonsterBoneFly>("bone-fly", -4, 3, 1);
    ASSERT_NE(fly, nullptr);
    // Keeps the fly's touch from hurting the hero and upsetting the distances measured here; the
    // chase itself goes on.
    STGameModel::immunity = true;
    Place(Vec2(4, 0.5f));
    Settle();
    fly->PlayerInRange(nullptr);
    EXPECT_TRUE(fly->flying());
    EXPECT_EQ(Playing(fly->skeleton.Get()), "fly");
    Frames(20);
    EXPECT_GT(fly->myRigidbody->velocity().x, 0) << "toward the hero";
    EXPECT_EQ(fly->direction(), 1);
    // Aiming one metre over his feet it hovers over him, not into his boots.
    ASSERT_TRUE(FramesUntil([&] { return fly->shield(); }, 200));
    EXPECT_EQ(Playing(fly->skeleton.Get()), "hide");
    EXPECT_GT(fly->transform().position().y, Pos().y + 0.5f);

    // A hit on the shield does no harm and barely moves it.
    const float full = fly->currentHP();
    SendMessage(fly->gameObject(), "OnHit", std::any(HeroHit(25)));
    EXPECT_EQ(fly->currentHP(), full);
    // The knockback strength is swapped for the shield's own while it hides, so this tells the
    // shielded state apart from a hit that merely did no damage.
    EXPECT_EQ(fly->knockbackStrength, fly->m_shieldKnockbackStrenght);
    ASSERT_TRUE(FramesUntil([&] { return fly->flying(); }, 300)) << "after the hide it flies again";

    // A hit in flight stuns it; the hero leaving during the stun ends the stun with the chase.
    SendMessage(fly->gameObject(), "OnHit", std::any(HeroHit(10)));
    EXPECT_EQ(fly->currentHP(), full - 10);
    EXPECT_TRUE(fly->hitting());
    fly->PlayerOutRange(nullptr);
    EXPECT_FALSE(fly->hitting());
    EXPECT_FALSE(fly->flying());
    EXPECT_EQ(Playing(fly->skeleton.Get()), "idle");
    fly->PlayerInRange(nullptr);
    Frames(5);
    EXPECT_GT(std::fabs(fly->myRigidbody->velocity().x), 0.1f) << "the chase picks up at once";

    // KillAndWaitGone is not used here because the drop has to be seen between death and removal.
    // The blows stop at isDead, gravity is read at once, and the Ref then tells when the body is
    // gone.
    Ref<GameObject> g(&fly->gameObject());
    for (int i = 0; i < 10 && !fly->isDead(); ++i)
        SendMessage(fly->gameObject(), "OnHit", std::any(HeroHit(25)));
    ASSERT_TRUE(fly->isDead());
    EXPECT_EQ(fly->myRigidbody->gravityScale(), 5) << "it drops";
    EXPECT_TRUE(FramesUntil([&] { return !g; }, 240));
    EXPECT_EQ(dead, std::vector<std::string>{"bone-fly"});
}

TEST_F(FrostPeaksMonstersScenarioTest, ASoulCreepIsASmallSoulUntilItGrowsUpAndVanishesAtOnceKilledBefore) {
    auto* creep = InArena<STMonsterSoulCreep>("soul-creep", -4, 3, 1);
    ASSERT_NE(creep, nullptr);
    STGameModel::immunity = true;
    Place(Vec2(-2, 0.5f));
    Frames(30);
    EXPECT_FALSE(creep->grownUp());
    EXPECT_TRUE(creep->m_soulChild->activeSelf());
    EXPECT_FALSE(creep->skeleton->gameObject().activeSelf());
    EXPECT_FALSE(creep->flying()) << "a small soul does not chase";

    SendMessage(creep->gameObject(), "OnGrowUp");
    EXPECT_TRUE(creep->grownUp());
    EXPECT_FALSE(creep->m_soulChild->activeSelf());
    EXPECT_TRUE(creep->skeleton->gameObject().activeSelf());
    // The hero was inside the area before it grew up and has not moved since, so the chase must
    // start without a fresh entry into the range.
    ASSERT_TRUE(FramesUntil([&] { return creep->flying(); }, 30))
        << "grown up, the hero inside its area is chased";

    // A second one, killed while still small, is gone at once after its event.
    GameObject* second = Instantiate(*Templates::Get("soul-creep"), [&] {
        InstantiateOptions o;
        o.parent = level;
        o.worldPosition = Vec3(6, 3, 0);
        return o;
    }());
    auto* small = second->GetComponent<STMonsterSoulCreep>();
    Ref<GameObject> g(second);
    for (int i = 0; i < 10 && g && !g->IsPendingDestroy(); ++i)
        SendMessage(*second, "OnHit", std::any(HeroHit(25)));
    Step();
    EXPECT_FALSE(g);
    (void)small;
    EXPECT_EQ(dead, std::vector<std::string>{"soul-creep"});
}

TEST_F(FrostPeaksMonstersScenarioTest, ThePouchHopperReleasesAtMostThreeChildrenAndTheFirstDeathEnragesIt) {
    auto* roo = InArena<STMonsterKagoruParent>("kagoru", -6, 0, 1);
    ASSERT_NE(roo, nullptr);
    STGameModel::immunity = true;
    EXPECT_EQ(roo->shownSkin(), "1+3") << "a child rests in the pouch";
    const float x0 = roo->transform().position().x;
    ASSERT_TRUE(FramesUntil([&] { return roo->hopping(); }, 120));
    Frames(90);
    EXPECT_GT(std::fabs(roo->transform().position().x - x0), 1) << "it hops along";

    Place(Vec2(roo->transform().position().x + 2.5f, 0.5f));
    ASSERT_TRUE(FramesUntil([&] { return roo->childCount() == 1; }, 240))
        << "the hero near, a child comes out";
    EXPECT_EQ(roo->shownSkin(), "1") << "the pouch shows empty";
    EXPECT_EQ(Playing(roo->skeleton.Get()), "tha_con");
    // Searches the scene anew on each call, so the result reflects the children alive at that
    // moment.
    auto kids = [&] { return scene().FindObjectsOfType<STMonsterKagoruChild>(); };
    ASSERT_EQ(kids().size(), 1u);
    STMonsterKagoruChild* kid = kids()[0];
    EXPECT_FALSE(kid->ready()) << "it waits for its spawn animation";
    ASSERT_TRUE(FramesUntil([&] { return kid->ready(); }, 120));
    EXPECT_NE(kid->gameObject().parent(), &roo->gameObject()) << "children live in the level, not the pouch";

    // The hero standing by, it lets out three in all and no more.
    Frames(60 * 12);
    EXPECT_EQ(roo->childCount(), 3);
    EXPECT_FALSE(roo->enrage());
    std::vector<int> orders;
    for (STMonsterKagoruChild* k : kids())
        orders.push_back(k->skeleton->sortingOrder);
    std::sort(orders.begin(), orders.end());
    // Each child has a sorting order of its own, 1 to 3, whatever order the search returns them
    // in.
    EXPECT_EQ(orders, (std::vector<int>{1, 2, 3}));

    // The first child's death enrages it, once: faster hops, the angry skin.
    const float jump = roo->m_jumpDuration, delay = roo->m_jumpDelay;
    // Raw pointers, taken while all three live. Each one is dead after its KillAndWaitGone and
    // must not be used again.
    std::vector<STMonsterKagoruChild*> all = kids();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(KillAndWaitGone(all[0]));
    EXPECT_TRUE(roo->enrage());
    EXPECT_EQ(roo->shownSkin(), "2");
    EXPECT_FLOAT_EQ(roo->m_jumpDuration, jump * STMonsterKagoruParent::ENRAGE_RATIO);
    EXPECT_FLOAT_EQ(roo->m_jumpDelay, delay * STMonsterKagoruParent::ENRAGE_RATIO);
    EXPECT_TRUE(KillAndWaitGone(all[1]));
    // The second death must not apply the ratio again: the duration stays jump x ratio, not jump x
    // ratio x ratio.
    EXPECT_FLOAT_EQ(roo->m_jumpDuration, jump * STMonsterKagoruParent::ENRAGE_RATIO);
    const float xe = roo->transform().position().x;
    Frames(120);
    EXPECT_GT(std::fabs(roo->transform().position().x - xe), 0.5f) << "enraged, it hops on by the hero";
    EXPECT_EQ(roo->childCount(), 3);

    EXPECT_TRUE(KillAndWaitGone(roo));
    // Two children were killed and then the parent. The third child was left alive, and its name
    // would show up here if the parent's death killed it too.
    EXPECT_EQ(dead, (std::vector<std::string>{"kagoru-child", "kagoru-child", "kagoru"}));
}

TEST_F(FrostPeaksMonstersScenarioTest, APouchChildPunchesTheHeroWithAShortDash) {
    auto* kid = InArena<STMonsterKagoruChild>("kagoru-child", -2, 0, 1);
    ASSERT_NE(kid, nullptr);
    CountHeroHits();
    kid->m_bodyDamageDealer->gameObject().SetActive(false); // only the fist here
    // It was created at x = -2 and is given x = 0 as its start point, so standing near 0 when
    // ready shows that SetUp moved it.
    kid->SetUp(Vec3(0, 0, 0), 1, 1);
    ASSERT_TRUE(FramesUntil([&] { return kid->ready(); }, 120));
    EXPECT_NEAR(kid->transform().position().x, 0, 0.2f) << "it dropped out to its start point";
    Place(Vec2(1.2f, 0.5f));
    ASSERT_TRUE(FramesUntil([&] { return Playing(kid->skeleton.Get()) == "con_attack"; }, 240));
    FramesVulnerable(40);
    EXPECT_NE(std::find(heroHits.begin(), heroHits.end(), kid->m_punchDamage), heroHits.end())
        << "the fist lands";
    EXPECT_FALSE(kid->m_hitCollider->gameObject().activeSelf()) << "the fist's box is out only for the dash";
    Place(Vec2(-80, 1));
    EXPECT_TRUE(KillAndWaitGone(kid));
    EXPECT_EQ(dead, std::vector<std::string>{"kagoru-child"});
}

TEST_F(FrostPeaksMonstersScenarioTest, TheShellBeetleCountsBlowsNotDamageAndDiesOnceWhateverKillsIt) {
    // Each way of hurting it, from full hit points: what is left after one blow.
    struct Case {
        const char* what;
        std::function<void(GameObject&)> blow;
        int left;
    };
    // The payload's type decides what OnHit does. No payload or a DamageDealerInfo costs one point
    // whatever the damage, so 90 still leaves 3 - 1 = 2; a collider reference, even an empty one,
    // kills outright; a float is ignored and leaves 3.
    const std::vector<Case> cases = {
        {"a stomp on its top", [](GameObject& g) { SendMessage(g, "OnHit"); }, 2},
        {"a weapon", [this](GameObject& g) { SendMessage(g, "OnHit", std::any(HeroHit(90))); }, 2},
        {"a blow on its head", [](GameObject& g) { SendMessage(g, "OnHurt"); }, 2},
        {"a squeeze", [](GameObject& g) { SendMessage(g, "OnHit", std::any(Ref<Collider2D>())); }, 0},
        {"its weak point", [](GameObject& g) { SendMessage(*g.Find("weak-point"), "OnHit"); }, 0},
        {"something else", [](GameObject& g) { SendMessage(g, "OnHit", std::any(3.5f)); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The one listener keeps adding to this list for the whole test, so it is emptied for each
        // case to count that case's death alone.
        dead.clear();
        auto* beetle = InArena<ObjectMonster>("shell-beetle", 4, 0, 1);
        ASSERT_NE(beetle, nullptr);
        ASSERT_EQ(beetle->currentHp(), 3);
        c.blow(beetle->gameObject());
        EXPECT_EQ(beetle->currentHp(), c.left);
        EXPECT_EQ(dead.size(), c.left <= 0 ? 1u : 0u);
        // The next InArena loads its own level, so this one goes first, together with its beetle.
        // No frame runs between the blow and this, so a killed beetle has no time to play out its
        // death.
        Destroy(level);
        Step();
    }

    auto* beetle = InArena<ObjectMonster>("shell-beetle", 4, 0, 1);
    // 3 - 5 = -2: hit points are not clamped at 0, so code that asks whether it is dead must test
    // for <= 0, not == 0.
    beetle->Hurt(5);
    EXPECT_EQ(beetle->currentHp(), -2) << "the loss is kept whole";
    beetle->Hurt(1);
    EXPECT_EQ(beetle->currentHp(), -2) << "a dead beetle takes no more";
    GameObject* weak = beetle->gameObject().Find("weak-point");
    // The weak point still receives the message after death, but no second event may follow from
    // it.
    EXPECT_EQ(SendMessage(*weak, "OnHit"), 1);
    EXPECT_EQ(dead, std::vector<std::string>{"shell-beetle"}) << "one event, from the blow that crossed 0";
    Ref<GameObject> g(&beetle->gameObject());
    EXPECT_EQ(Playing(beetle->skeleton.Get()), "dead");
    EXPECT_TRUE(FramesUntil([&] { return !g; }, 120));
    // Its shell bursts where it died, and the burst clears itself away when its animation ends.
    const std::vector<EffectDead*> bursts = scene().FindObjectsOfType<EffectDead>();
    ASSERT_EQ(bursts.size(), 1u);
    Ref<GameObject> burst(&bursts[0]->gameObject());
    EXPECT_TRUE(FramesUntil([&] { return !burst; }, 120));
}

TEST_F(FrostPeaksMonstersScenarioTest, AShellBeetleWithItsHurtLockedKeepsItsAnimationAndTwoWallsCrushIt) {
    auto* beetle = InArena<ObjectMonster>("shell-beetle", 4, 0, 1);
    ASSERT_NE(beetle, nullptr);
    beetle->lockHurt = true;
    Frames(5);
    beetle->Hurt(1);
    for (int i = 0; i < 30; ++i) {
        Frame();
        ASSERT_EQ(Playing(beetle->skeleton.Get()), "idle");
    }
    // The blow did count, 3 - 1 = 2; lockHurt holds back the animation, not the damage.
    EXPECT_EQ(beetle->currentHp(), 2);
    // Walls close in on both sides: squeezed, it is crushed.
    Solid(Vec2(4.7f, 0.5f), Vec2(0.2f, 1), "wall");
    // Walls 0.2 wide centred at 3.3 and 4.7 have their inner faces at 3.4 and 4.6, leaving the
    // beetle at x = 4 a gap of 1.2 m.
    Solid(Vec2(3.3f, 0.5f), Vec2(0.2f, 1), "wall");
    ASSERT_TRUE(FramesUntil([&] { return beetle->isDead(); }, 10));
    EXPECT_EQ(dead, std::vector<std::string>{"shell-beetle"});
}

TEST_F(FrostPeaksMonstersScenarioTest, OlderHazardsCostHeartsThroughTheHeroHitPointsAndCanDefeatHim) {
    auto* beetle = InArena<ObjectMonster>("shell-beetle", 4, 0, 1);
    ASSERT_NE(beetle, nullptr);
    CountHeroHits();
    // Only its touch here: the hero bumping its head or landing on its top would hurt it instead.
    for (const char* part : {"head", "top"})
        beetle->gameObject().Find(part)->SetActive(false);
    const int heart = HeartDamage::HeartHp();
    // A heart must be rounded up, not down. With 100 hit points and three hearts, 34 each makes
    // 102 and defeats him, while 33 each makes 99 and would leave him standing.
    EXPECT_GE(heart * GameController::MAX_HEALTH, STGameModel::MaxHp()) << "three hearts are all he has";
    // The beetle's touch is one heart a time; three of them and the hero is down.
    for (size_t i = 0; i < 3; ++i) {
        Place(Vec2(-80, 1));
        Frames(180); // past the hurt and its immunity
        STGameModel::immunity = false;
        Place(Vec2(4, 0.3f));
        // Waits for hit number i + 1, so each round needs a new hit and cannot pass on an earlier
        // one.
        ASSERT_TRUE(FramesUntil([&] { return heroHits.size() > i; }, 30)) << i;
    }
    ASSERT_GE(heroHits.size(), 3u);
    EXPECT_EQ(heroHits[0], heart);
    EXPECT_EQ(STGameModel::hp(), 0) << "the older damage defeats the hero";

    // The current monsters ignore an older hit's payload.
    Destroy(level);
    Step();
    auto* fly = InArena<STMonsterBoneFly>("bone-fly", 4, 3, 1);
    const float full = fly->currentHP();
    // The same two messages hurt or kill a shell beetle; here neither may change the hit points.
    SendMessage(fly->gameObject(), "OnHit", std::any(Ref<Collider2D>()));
    SendMessage(fly->gameObject(), "OnHit");
    EXPECT_EQ(fly->currentHP(), full);
}

TEST_F(FrostPeaksMonstersScenarioTest,
       FireballsPauseThenLeapAndTheFireBulletFliesStraightAndBurstsOnTheHero) {
    auto* ball = InArena<STObjectMonsterFireball>("fireball-jumper", 4, 0, 1);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->m_damageDealer->m_damage, ball->m_damage);
    const float y0 = ball->transform().position().y;
    // No first delay: the first pause begins at once.
    const int pause = int(ball->m_jumpDuration * 60);
    // Stops three frames short so that rounding at the end of the pause cannot fail the check.
    // Those three are made up below, before half the leap (m_jumpTime x 30 frames) is run.
    for (int i = 0; i < pause - 3; ++i) {
        Frame();
        ASSERT_NEAR(ball->transform().position().y, y0, 1e-3f) << i;
    }
    Frames(3 + int(ball->m_jumpTime * 30));
    EXPECT_GT(ball->transform().position().y, y0 + 1) << "half way through its leap";
    // The second half of the leap and two frames to spare. For a leap of 1 second that is 33
    // frames to the top, then 32 to be back down.
    Frames(int(ball->m_jumpTime * 30) + 2);
    EXPECT_NEAR(ball->transform().position().y, y0, 0.05f) << "back where it lies";

    // The fire bullet from a spout flies against the spout's facing and costs the hero a heart.
    CountHeroHits();
    GameObject* spout = Instantiate(*Templates::Get("fire-spout"), [&] {
        InstantiateOptions o;
        o.parent = level;
        o.worldPosition = Vec3(8, 1, 0);
        return o;
    }());
    ASSERT_NE(spout, nullptr);
    Place(Vec2(2, 0.5f));
    Settle();
    std::vector<ObjectMonsterFireBullet*> shots;
    ASSERT_TRUE(FramesUntil([&] {
        shots = scene().FindObjectsOfType<ObjectMonsterFireBullet>();
        return !shots.empty();
    }));
    const float sx = shots[0]->transform().position().x;
    Frames(10);
    EXPECT_LT(shots[0]->transform().position().x, sx - 0.5f) << "it flies left, toward the hero";
    // Taken while the bullet lives, because the pointers in shots go stale when it is destroyed.
    // The check after the hit accepts either outcome, already gone or marked dead, and must test
    // the Ref first.
    Ref<GameObject> shot(&shots[0]->gameObject());
    ASSERT_TRUE(FramesUntil([&] { return !heroHits.empty(); }, 240));
    EXPECT_EQ(heroHits[0], HeartDamage::HeartHp());
    EXPECT_TRUE(!shot || shot->GetComponent<ObjectMonsterFireBullet>()->dead()) << "it bursts on him";
    EXPECT_TRUE(FramesUntil([&] { return !shot; }, 60));
}

TEST_F(FrostPeaksMonstersScenarioTest, TheHeroStompingOnTheShellBeetlesTopHurtsItAndBouncesOffAsFromAJump) {
    auto* beetle = InArena<ObjectMonster>("shell-beetle", 4, 0, 1);
    ASSERT_NE(beetle, nullptr);
    STGameModel::immunity = true; // its touch would knock the hero about
    // How high his own jump takes him from the floor, the measure of the bounce.
    auto rise = [this](int frames) {
        // Measures the gain from wherever he is at the call, so the jump from the floor and the
        // bounce from the beetle's back compare directly.
        const float from = Pos().y;
        float top = from;
        for (int i = 0; i < frames; ++i) {
            Frame();
            top = std::max(top, Pos().y);
        }
        return top - from;
    };
    Place(Vec2(-6, 1));
    // He has to stand on the floor before the jump is raised, or the reference height would not be
    // that of a jump from the ground.
    Settle();
    InputController::jumpAction.Raise();
    const float jump = rise(60);
    ASSERT_GT(jump, 1.f);

    Place(Vec2(4, 3));
    ASSERT_TRUE(FramesUntil([&] { return beetle->currentHp() < 3; }, 120)) << "the landing is a blow";
    EXPECT_EQ(beetle->currentHp(), 2);
    // Read right after the blow registers, before gravity has slowed him much; the tolerance
    // covers the frame in between.
    EXPECT_NEAR(body->velocity().y, controller->m_jumpSpeed, 1.5f) << "thrown up at a jump's speed";
    const float bounce = rise(60);
    // For a jump that rises 2 m, the bounce has to reach more than 1 m and stay under 2.5 m.
    EXPECT_GT(bounce, 0.5f * jump) << "the hero is thrown off its back";
    EXPECT_LT(bounce, 1.25f * jump) << "but no higher than a jump takes him";
}
