// The monsters of the Frost Peaks from their shipped templates, with the real hero, on the fixed test clock:
// each kind's main behaviour (sensing, its attack, its special) and its death with the level's monster-dead
// event, and each kind placed in the world's levels.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ConfigLoader.h"
#include "enemies/STEnemyPhysicBoulder.h"
#include "enemies/STMonsterAirborne.h"
#include "enemies/STMonsterDarkBat.h"
#include "enemies/STMonsterDirtSlime.h"
#include "enemies/STMonsterFlameDragon.h"
#include "enemies/STMonsterFlameGoby.h"
#include "enemies/STMonsterFlameGolem.h"
#include "enemies/STMonsterFlameSkull.h"
#include "enemies/STMonsterForestWorm.h"
#include "enemies/STMonsterStonewardenMole.h"
#include "hero/STObjectDealDamage.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "scenarios/MonsterArenaFixture.h"
#include "support/TestPaths.h"

using namespace platform;

// Puts one monster at a time into an arena, steps frames until its state, animation or bullets
// show the next phase, then kills it and compares the recorded deaths. Most waits have a frame
// limit, usually written as seconds times 60, so a stuck monster fails its test instead of hanging
// it. Range entry and exit are often reported by direct PlayerInRange and PlayerOutRange calls, so
// what the monster believes can differ from where the hero stands. Hits go in as messages, and a
// monster that is buried or faded has to come out before it can be killed. The placement check
// reads level data instead, and the hover check is plain geometry without the fixture.
class FrostPeaksSpecialsScenarioTest : public MonsterArenaFixture {
protected:
    // Stands the hero at `at` and, unless his arrival already reached the monster's area, reports him in.
    template <class T> void HeroComes(T* monster, Vec2 at, bool alreadyIn) {
        // A caller's alreadyIn expression is evaluated before this body moves the hero, so it
        // describes the monster before the move. Passing false sends the report whatever the
        // settling frames did.
        Place(at);
        Settle();
        if (!alreadyIn)
            monster->PlayerInRange(nullptr);
    }
    Vec2 Velocity(STObjectMonster* m) { return m->myRigidbody->velocity(); }
    // The damage travels as an OnHit message instead of being taken from the health directly, so
    // the monster's own handler decides whether it counts. It needs no collider contact, which
    // lets the tests strike a monster whose collider is off.
    void Hit(STObjectMonster* m, int damage) {
        SendMessage(m->gameObject(), "OnHit", std::any(HeroHit(damage)));
    }
};

TEST_F(FrostPeaksSpecialsScenarioTest, EveryKindIsPlacedInTheFrostPeaksLevelsUnderItsCountedName) {
    const std::set<std::string> kinds = {"flame-goby",  "dirt-slime", "forest-worm",  "stonewarden-mole",
                                         "flame-skull", "dark-bat",   "flame-dragon", "flame-golem"};
    ConfigLoader* config = CreateObject("config")->AddComponent<ConfigLoader>();
    ASSERT_TRUE(config->LoadFromFolder(SourceContentDir()));
    // Points into the loader's own list of worlds, so it is usable only while config lives and
    // that list is unchanged. It stays null when no name matches, and the assertion below stops
    // the test before it is dereferenced.
    const WorldLevelConfig* peaks = nullptr;
    for (const WorldLevelConfig& w : config->config.worlds)
        if (w.worldName == "Frost Peaks")
            peaks = &w;
    ASSERT_NE(peaks, nullptr) << "the fourth world is configured";
    const std::vector<std::string> paths = {"4-5", "4-6", "4-7", "4-8", "4-9"};
    std::vector<std::string> levels;
    // Each place has two names: the world lists it by its path, as "4-5", while the placement
    // count takes the level name, "level-4-5".
    for (const std::string& path : paths) {
        EXPECT_TRUE(std::any_of(peaks->levels.begin(), peaks->levels.end(),
                                [&](const LevelConfig& l) { return l.levelPath == path; }))
            << path << " is listed in the world";
        levels.push_back("level-" + path);
    }
    std::map<std::string, int> met = MonstersPlaced(levels, kinds);
    // Indexing the map adds a zero for a kind that was never met, so a missing kind fails as 0
    // against 3 with its name in the message.
    for (const std::string& k : kinds)
        EXPECT_GE(met[k], 3) << k << " is met on several levels";
}

TEST_F(FrostPeaksSpecialsScenarioTest,
       TheFireHopperLeapsLandsWithABulletToEachSideAndRestsBeforeTheNextLeap) {
    auto* h = InArena<STMonsterFlameGoby>("flame-goby", 0, -1);
    ASSERT_NE(h, nullptr);
    STGameModel::immunity = true;
    Frames(10);
    EXPECT_EQ(Playing(h), "idle");
    // One draw in three leaps away from the hero.
    const int towards = h->direction();
    // The draw is passed in as an argument, so all three outcomes are checked without depending on
    // chance: 0 and 1 keep the facing, 2 reverses it.
    EXPECT_EQ(h->LeapDirection(0), towards);
    EXPECT_EQ(h->LeapDirection(1), towards);
    EXPECT_EQ(h->LeapDirection(2), -towards);

    HeroComes(h, Vec2(-6, 0.2f), h->playerInRange());
    EXPECT_EQ(h->bodyState, STObjectInteractive::State::Attacking);
    EXPECT_EQ(Playing(h), "ready_atk");
    EXPECT_EQ(h->direction(), -1) << "it faces the hero to crouch";
    ASSERT_TRUE(FramesUntil([&] { return h->leaping(); }, 120));
    // Read as soon as the leap is seen, before gravity has changed the vertical speed.
    // m_jumpDistance is compared as a horizontal speed, and its sign is dropped because the leap
    // may have drawn the away direction.
    EXPECT_NEAR(std::fabs(Velocity(h).x), h->m_jumpDistance, 1e-3f);
    EXPECT_NEAR(Velocity(h).y, h->m_jumpForce, 1e-3f);

    ASSERT_TRUE(FramesUntil([&] { return Bullets().size() == 2; }, 240)) << "it lands and lobs";
    std::vector<float> sides;
    for (STEnemyBullet* b : Bullets()) {
        sides.push_back(b->GetComponent<Rigidbody2D>()->velocity().x);
        EXPECT_EQ(b->gameObject().parent(), level) << "the bullets go with the level";
        EXPECT_EQ(b->GetComponent<STObjectDealDamage>()->m_damage, h->m_bulletDamage);
    }
    // Sorting makes the check independent of the order in which the bullets are found: the lower
    // speed must be negative and the higher positive, so two bullets to the same side fail.
    std::sort(sides.begin(), sides.end());
    EXPECT_LT(sides[0], 0);
    EXPECT_GT(sides[1], 0) << "one bullet to each side";
    EXPECT_FALSE(h->attackAvailable()) << "it rests after landing";
    EXPECT_EQ(h->bodyState, STObjectInteractive::State::Normal);

    // The hero leaves during the rest: no next leap.
    h->PlayerOutRange(nullptr);
    // The limit is the cooldown plus one spare second, in frames; a cooldown of 2 would allow 60 *
    // 3 = 180.
    ASSERT_TRUE(FramesUntil([&] { return h->attackAvailable(); }, int(60 * (h->m_attackCooldown + 1))));
    // Half a second more gives a leap that should not come the time to show itself.
    Frames(30);
    EXPECT_NE(Playing(h), "ready_atk");
    EXPECT_FALSE(h->leaping());

    // The exit above was only reported, and the hero's body still stood in the arena; this really
    // takes him away before the kill.
    Place(Vec2(-80, 1));
    EXPECT_TRUE(KillAndWaitGone(h));
    // Comparing the whole list also catches a death event raised twice or by another monster.
    EXPECT_EQ(dead, std::vector<std::string>{"flame-goby"});
}

TEST_F(FrostPeaksSpecialsScenarioTest,
       TheBuriedSlimeIsOutOfReachUntilItRisesThenShuttlesBetweenWallsForGood) {
    auto* s = InArena<STMonsterDirtSlime>("dirt-slime", 0, -1);
    ASSERT_NE(s, nullptr);
    STGameModel::immunity = true;
    Frames(10);
    EXPECT_EQ(Playing(s), "idle_vung_sinh");
    EXPECT_FALSE(s->interactable());
    EXPECT_FALSE(s->GetComponent<BoxCollider2D>()->enabled()) << "weapons find nothing to hit";
    const float full = s->currentHP();
    // The message bypasses the disabled collider, so this proves that the damage handler refuses
    // the hit too.
    Hit(s, 25);
    EXPECT_EQ(s->currentHP(), full) << "buried, it takes no damage";
    // The reference is taken while the slime still exists, because its m_rangeCollider cannot be
    // read after its death. It tests false once the object is destroyed, which the last check
    // relies on.
    Ref<GameObject> area(&s->m_rangeCollider->gameObject());
    EXPECT_NE(area->parent(), &s->gameObject()) << "its area stays where the level put it";

    HeroComes(s, Vec2(6, 0.2f), false);
    EXPECT_TRUE(s->active());
    EXPECT_EQ(s->direction(), 1) << "the first rise faces the hero";
    EXPECT_EQ(Playing(s), "troi_day");
    ASSERT_TRUE(FramesUntil([&] { return Playing(s) == "move"; }, 120));
    EXPECT_TRUE(s->interactable());
    // The slide gains speed every step up to the highest, then a wall ends it.
    float last = 0;
    bool steady = true;
    // The condition doubles as a sampler: each poll compares the speed with the previous one, and
    // one drop or one value over the maximum leaves steady false for good. The small tolerance
    // absorbs float rounding.
    ASSERT_TRUE(FramesUntil(
        [&] {
            steady =
                steady && s->currentSpeed() >= last - 1e-5f && s->currentSpeed() <= s->m_maxMoveSpeed + 1e-5f;
            // Stored before the animation is tested, so when the wait ends last holds the speed at
            // the moment the slide stopped, which must be the maximum.
            last = s->currentSpeed();
            return Playing(s) == "chui_xuong";
        },
        60 * 6));
    EXPECT_TRUE(steady);
    EXPECT_NEAR(last, s->m_maxMoveSpeed, 1e-3f);
    EXPECT_GT(s->transform().position().x, 8) << "it slid up to the wall";
    ASSERT_TRUE(FramesUntil([&] { return Playing(s) == "idle_vung_sinh"; }, 120));
    EXPECT_FALSE(s->interactable());

    // The hero leaving changes nothing: it rises again, facing the other way.
    s->PlayerOutRange(nullptr);
    ASSERT_TRUE(FramesUntil([&] { return Playing(s) == "troi_day"; }, int(60 * (s->m_riseDelay + 1))));
    EXPECT_EQ(s->direction(), -1);
    // Hits are refused until it is interactable again, so the kill has to wait for the rise to
    // finish.
    ASSERT_TRUE(FramesUntil([&] { return s->interactable(); }, 120));

    EXPECT_TRUE(KillAndWaitGone(s));
    EXPECT_EQ(dead, std::vector<std::string>{"dirt-slime"});
    EXPECT_FALSE(area) << "its area goes with it";
}

TEST_F(FrostPeaksSpecialsScenarioTest,
       TheTurretWormShootsAboveTheHeroBurrowsAndRisesWithinItsZoneToShootAgain) {
    auto* w = InArena<STMonsterForestWorm>("forest-worm", 0, 1);
    ASSERT_NE(w, nullptr);
    STGameModel::immunity = true;
    Frames(10);
    EXPECT_EQ(Playing(w), "idle");
    EXPECT_TRUE(w->idle());
    // Held from here so that its destruction can be checked after the worm is gone.
    Ref<GameObject> zone(&w->m_riseZoneCollider->gameObject());
    EXPECT_NE(zone->parent(), &w->gameObject()) << "the rise zone stays where the level put it";
    const Vec2 centre = w->RiseZoneCentre();

    HeroComes(w, Vec2(-5, 0.2f), w->playerInRange());
    EXPECT_EQ(w->direction(), -1);
    ASSERT_TRUE(FramesUntil([&] { return !Bullets().empty(); }, 120));
    STEnemyBullet* shot = Bullets()[0];
    // The target is one unit above the hero's position. With the worm at the origin and the hero
    // at (-5, 0.2), the line (-5, 1.2) normalises to about (-0.97, 0.23).
    const Vec2 aimed = (Pos() + Vec2(0, 1) - w->transform().position().xy()).Normalized();
    EXPECT_NEAR(shot->flightDirection().x, aimed.x, 0.05f);
    EXPECT_NEAR(shot->flightDirection().y, aimed.y, 0.05f);
    EXPECT_EQ(shot->GetComponent<STObjectDealDamage>()->m_damage, w->m_bulletDamage);
    ASSERT_TRUE(FramesUntil([&] { return Playing(w) == "idle"; }, 120));
    EXPECT_TRUE(w->burrowPending());
    w->PlayerInRange(nullptr); // reported again while one burrow waits: still one
    EXPECT_TRUE(w->burrowPending());

    // The burrow shows first as the loss of interactability, so the checks on the animation,
    // collider and damage below all run while it is down.
    ASSERT_TRUE(FramesUntil([&] { return !w->interactable(); }, int(60 * (w->m_burrowDelay + 2))));
    EXPECT_EQ(Playing(w), "down");
    EXPECT_FALSE(w->GetComponent<BoxCollider2D>()->enabled());
    const float hp = w->currentHP();
    Hit(w, 25);
    EXPECT_EQ(w->currentHP(), hp) << "underground it takes no damage";

    // Two full rounds show that the cycle keeps going while the hero stays in range; each ends
    // with the worm going down, which is where the next one starts.
    for (int rise = 0; rise < 2; ++rise) {
        SCOPED_TRACE(rise);
        ASSERT_TRUE(FramesUntil([&] { return Playing(w) == "up"; }, int(60 * (w->m_riseDelay + 2))));
        EXPECT_NEAR(w->transform().position().y, centre.y, 1e-3f) << "it rises on the zone's line";
        // m_riseZoneSize is compared as the reach to either side of the centre, not as the full
        // width of the zone.
        EXPECT_LE(std::fabs(w->transform().position().x - centre.x), w->m_riseZoneSize + 1e-3f);
        EXPECT_EQ(w->direction(), w->transform().position().x > Pos().x ? -1 : 1) << "facing the hero";
        // Earlier shots may still be in flight, so a new one is recognised by the count growing,
        // not by the list being non-empty.
        const size_t before = Bullets().size();
        ASSERT_TRUE(FramesUntil([&] { return Bullets().size() > before; }, 120))
            << "the hero stayed: it shoots";
        ASSERT_TRUE(FramesUntil([&] { return Playing(w) == "down"; }, int(60 * (w->m_burrowDelay + 2))));
    }
    // Waits for a moment when it is both above ground and attacking, since hits underground would
    // be refused.
    ASSERT_TRUE(FramesUntil([&] { return w->interactable() && Playing(w) == "attack"; }, 60 * 6));
    EXPECT_TRUE(KillAndWaitGone(w));
    EXPECT_EQ(dead, std::vector<std::string>{"forest-worm"});
    EXPECT_FALSE(zone) << "the rise zone goes with it";
}

TEST_F(FrostPeaksSpecialsScenarioTest, TheTrackingMoleBurrowsFollowsTheHeroUntouchableAndErupts) {
    auto* m = InArena<STMonsterStonewardenMole>("stonewarden-mole", 0, -1);
    ASSERT_NE(m, nullptr);
    STGameModel::immunity = true;
    Frames(10);
    EXPECT_EQ(Playing(m), "idle");
    HeroComes(m, Vec2(6, 0.2f), false);
    EXPECT_FALSE(m->canDetect());
    EXPECT_EQ(Playing(m), "skill_chuidat");
    EXPECT_EQ(m->direction(), 1) << "it turns to the hero to dig";
    ASSERT_TRUE(FramesUntil([&] { return m->underground(); }, 120));
    EXPECT_NE(m->earth(), nullptr) << "earth sprays where it went down";
    EXPECT_FALSE(m->m_body->activeSelf());
    const float hp = m->currentHP();
    // A hit could push the body as well as cost health, so the speed is kept to show that neither
    // happens.
    const Vec2 still = Velocity(m);
    Hit(m, 25);
    EXPECT_EQ(m->currentHP(), hp) << "underground nothing reaches it";
    EXPECT_EQ(Velocity(m).x, still.x) << "not even a push";

    ASSERT_TRUE(FramesUntil([&] { return m->moving(); }, 120));
    EXPECT_EQ(Playing(m), "move");
    // Starts far above any real distance, so the first sample replaces it. The nearest approach is
    // kept because the mole need not still be under the hero when it erupts.
    float closest = 1e9f;
    ASSERT_TRUE(FramesUntil(
        [&] {
            closest = std::min(closest, std::fabs(m->transform().position().x - Pos().x));
            return Playing(m) == "skill_2_2";
        },
        int(60 * (m->m_trackTime + m->m_attackDelay + 1))));
    EXPECT_LT(closest, 1.f) << "it tracked the hero underground";
    ASSERT_TRUE(FramesUntil([&] { return !m->underground(); }, 60));
    EXPECT_TRUE(m->m_body->activeSelf());
    // Reported while canDetect is still false, so it must be ignored; were it accepted, the
    // digging animation would start again.
    m->PlayerInRange(nullptr);
    EXPECT_EQ(Playing(m), "skill_2_2") << "no new burrow before the detection delay";
    ASSERT_TRUE(FramesUntil([&] { return m->canDetect(); }, int(60 * (m->m_detectDelay + 2))));
    EXPECT_EQ(Playing(m), "idle");

    EXPECT_TRUE(KillAndWaitGone(m));
    EXPECT_EQ(dead, std::vector<std::string>{"stonewarden-mole"});
}

TEST_F(FrostPeaksSpecialsScenarioTest, ThePhantomSkullShowsChasesFadesAndAHitPausesIt) {
    auto* s = InArena<STMonsterFlameSkull>("flame-skull", 0, 1, 3);
    ASSERT_NE(s, nullptr);
    STGameModel::immunity = true;
    Frames(10);
    EXPECT_EQ(Playing(s), "idle_visible");
    EXPECT_FALSE(s->interactable());
    EXPECT_FALSE(s->m_bodyDamageDealer->gameObject().activeSelf()) << "faded, it is harmless";

    HeroComes(s, Vec2(-5, 0.2f), s->playerInRange());
    ASSERT_TRUE(FramesUntil([&] { return s->flying(); }, 90));
    EXPECT_TRUE(s->interactable());
    EXPECT_EQ(Playing(s), "fly");
    // A few frames let the chase velocity settle before it is compared.
    Frames(3);
    const Vec2 aim = (Pos() + Vec2(0, 1) - s->myRigidbody->position()).Normalized();
    // Each axis has its own speed, so the velocity need not point exactly along the aim. An aim of
    // (0.8, -0.6) with speeds 4 and 2 would give (3.2, -1.2).
    EXPECT_NEAR(Velocity(s).x, aim.x * s->m_horizontalSpeed, 0.3f) << "it flies at a point above the hero";
    EXPECT_NEAR(Velocity(s).y, aim.y * s->m_verticalSpeed, 0.3f);

    Hit(s, 5);
    EXPECT_TRUE(s->hitting());
    // Still paused after 20 frames and free within 20 more: this brackets the expected 30 frames,
    // half a second at 60 a second.
    Frames(20);
    EXPECT_TRUE(s->hitting());
    EXPECT_TRUE(FramesUntil([&] { return !s->hitting(); }, 20)) << "half a second";

    // The chase ends in a fade; the next one starts where the skull faded.
    ASSERT_TRUE(FramesUntil([&] { return Playing(s) == "idle_visible"; }, int(60 * (s->m_flyTime + 2))));
    EXPECT_FALSE(s->interactable());
    ASSERT_TRUE(FramesUntil([&] { return Playing(s) == "appear"; }, int(60 * (s->m_hideTime + 1))));

    // The hero leaving sends it away at once and leaves no hit pause behind.
    ASSERT_TRUE(FramesUntil([&] { return s->flying(); }, 90));
    // The hit must come first, while the skull is flying and can be struck, so that a pause is
    // running when the exit is reported and can be seen to be cancelled.
    Hit(s, 5);
    s->PlayerOutRange(nullptr);
    EXPECT_FALSE(s->hitting());
    EXPECT_EQ(Playing(s), "disappear");
    ASSERT_TRUE(FramesUntil([&] { return Playing(s) == "idle_visible"; }, 60));
    // One second longer than the hiding time, after which the earlier chase started again; still
    // being faded now shows that no new one was begun.
    Frames(int(60 * (s->m_hideTime + 1)));
    EXPECT_EQ(Playing(s), "idle_visible") << "it stays away while the hero is gone";

    s->PlayerInRange(nullptr);
    ASSERT_TRUE(FramesUntil([&] { return s->flying(); }, 90));
    // Struck by hand instead of through KillAndWaitGone, so the gravity scale can be read between
    // the death and the removal of the object. The cap of 20 hits, 500 damage, keeps the loop
    // finite.
    for (int i = 0; i < 20 && !s->isDead(); ++i)
        Hit(s, 25);
    ASSERT_TRUE(s->isDead());
    EXPECT_EQ(s->myRigidbody->gravityScale(), STMonsterAirborne::DEAD_GRAVITY_SCALE) << "it drops";
    Ref<GameObject> g(&s->gameObject());
    EXPECT_TRUE(FramesUntil([&] { return !g; }, 60 * 3));
    EXPECT_EQ(dead, std::vector<std::string>{"flame-skull"});
}

TEST(FlyingMonsterHoverTest, HoverPointsLieOnTheOuterCircleHighEnoughAndBadBoundsStillEnd) {
    struct Case {
        float lower, higher, least;
    };
    // A lower bound not below the upper one is taken just below it, so the search ends.
    const Case cases[] = {{7, 10, 7}, {4, 6, 4}, {3, 5, 3}, {10, 5, 4.75f}, {6, 6, 5.7f}};
    // In the last two cases the lower bound is replaced by 95 percent of the upper: {10, 5} gives
    // 5 * 0.95 = 4.75 and {6, 6} gives 5.7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lower);
        // The offset is drawn at random, so many draws are tested: each must lie on the circle of
        // the upper radius and no lower than the least height.
        for (int i = 0; i < 200; ++i) {
            const Vec2 p = STMonsterAirborne::HoverOffset(c.lower, c.higher);
            ASSERT_NEAR(p.Magnitude(), c.higher, 1e-3f);
            ASSERT_GE(p.y, c.least - 1e-3f);
        }
    }
}

TEST_F(FrostPeaksSpecialsScenarioTest,
       TheSleepingBatWakesCirclesHighAboveTheHeroAndStrikesFromStraightAbove) {
    auto* b = InArena<STMonsterDarkBat>("dark-bat", 0, -1, 5);
    ASSERT_NE(b, nullptr);
    STGameModel::immunity = true;
    Frames(10);
    EXPECT_EQ(Playing(b), "idle");
    EXPECT_FALSE(b->wakeUp());

    HeroComes(b, Vec2(-3, 0.2f), b->playerInRange());
    EXPECT_EQ(Playing(b), "get up");
    ASSERT_TRUE(FramesUntil([&] { return b->wakeUp(); }, 120));
    EXPECT_EQ(Playing(b), "fly");
    EXPECT_TRUE(b->moving());
    // The destination is an offset from the hero on the circle of m_followRangeHigher, and
    // m_followRangeLower is the least height it may have above him.
    EXPECT_NEAR(b->destinationOffset().Magnitude(), b->m_followRangeHigher, 1e-3f);
    EXPECT_GE(b->destinationOffset().y, b->m_followRangeLower - 1e-3f);

    GameObject& needle = b->m_needleDamageDealer->gameObject();
    bool stabbed = false;
    ASSERT_TRUE(FramesUntil([&] { return Playing(b) == "attack"; }, int(60 * (b->m_attackDuration + 8))));
    EXPECT_TRUE(b->readyAttack());
    const Vec2 hero = Pos();
    // Either side of the hero is a valid place to strike from, so only the size of the sideways
    // gap is checked.
    EXPECT_NEAR(std::fabs(b->destination().x - hero.x), STMonsterDarkBat::STRIKE_SIDE, 0.05f);
    EXPECT_NEAR(b->destination().y, hero.y + STMonsterDarkBat::STRIKE_HEIGHT, 0.05f);
    ASSERT_TRUE(FramesUntil(
        [&] {
            // The needle need not be out on the last frame of the strike, so one sighting in any
            // poll is remembered.
            stabbed = stabbed || needle.activeSelf();
            return Playing(b) == "fly";
        },
        120));
    EXPECT_TRUE(stabbed) << "the needle is out during the strike";
    EXPECT_FALSE(needle.activeSelf());
    EXPECT_FALSE(b->readyAttack());

    // The hero leaves: it hovers in place and its attack timer stands still.
    Frames(30);
    b->PlayerOutRange(nullptr);
    EXPECT_FALSE(b->moving());
    // Read after the exit was reported; a timer that kept running would differ a second later.
    const float timer = b->attackTimer();
    Frames(60);
    EXPECT_FLOAT_EQ(b->attackTimer(), timer);
    EXPECT_LT(Velocity(b).Magnitude(), 1e-3f);

    Place(Vec2(-80, 1));
    EXPECT_TRUE(KillAndWaitGone(b));
    EXPECT_EQ(dead, std::vector<std::string>{"dark-bat"});
}

TEST_F(FrostPeaksSpecialsScenarioTest, TheFireSpittingFlyerChangesPlaceAboveTheHeroAndSpitsStraightAtHim) {
    auto* d = InArena<STMonsterFlameDragon>("flame-dragon", 0, -1, 4);
    ASSERT_NE(d, nullptr);
    STGameModel::immunity = true;
    Frames(10);
    EXPECT_EQ(Playing(d), "idle");
    EXPECT_EQ(d->m_activeRange, d->activeRangeCollider->radius());

    HeroComes(d, Vec2(-5, 0.2f), d->playerInRange());
    EXPECT_NEAR(d->destinationOffset().Magnitude(), d->m_outerFollowRange, 1e-3f);
    EXPECT_GE(d->destinationOffset().y, d->m_heightFromPlayer - 1e-3f);
    ASSERT_TRUE(FramesUntil([&] { return d->flying(); }, int(60 * (d->m_changeFollowPositionDuration + 1))));

    ASSERT_TRUE(FramesUntil([&] { return !Bullets().empty(); }, int(60 * (d->m_shootDuration + 2))));
    EXPECT_EQ(Playing(d), "attack");
    STEnemyBullet* shot = Bullets()[0];
    // Measured from the bullet, which has already left the dragon and lies on its own line of
    // flight. Unlike the worm's shot, the target is the hero's position itself, with nothing added
    // to the height.
    const Vec2 aimed = (Pos() - shot->transform().position().xy()).Normalized();
    EXPECT_NEAR(shot->flightDirection().x, aimed.x, 0.1f) << "straight at the hero";
    EXPECT_NEAR(shot->flightDirection().y, aimed.y, 0.1f);
    EXPECT_EQ(shot->GetComponent<STObjectDealDamage>()->m_damage, d->m_bulletDamage);
    ASSERT_TRUE(FramesUntil([&] { return d->bodyState == STObjectInteractive::State::Normal; }, 120));

    // The hero gone, it hovers and its timers keep their values.
    d->PlayerOutRange(nullptr);
    EXPECT_FALSE(d->flying());
    const float attack = d->attackTimer(), follow = d->followTimer();
    // A second and a half is long enough for a running timer or a remaining drift to show.
    Frames(90);
    EXPECT_FLOAT_EQ(d->attackTimer(), attack);
    EXPECT_FLOAT_EQ(d->followTimer(), follow);
    EXPECT_LT(Velocity(d).Magnitude(), 1e-3f);

    Place(Vec2(-80, 1));
    // As with the skull, single hits keep the dead body in reach for the gravity check before it
    // is removed.
    for (int i = 0; i < 20 && !d->isDead(); ++i)
        Hit(d, 25);
    ASSERT_TRUE(d->isDead());
    EXPECT_EQ(d->myRigidbody->gravityScale(), STMonsterAirborne::DEAD_GRAVITY_SCALE) << "it drops";
    Ref<GameObject> g(&d->gameObject());
    EXPECT_TRUE(FramesUntil([&] { return !g; }, 60 * 3));
    EXPECT_EQ(dead, std::vector<std::string>{"flame-dragon"});
}

TEST_F(FrostPeaksSpecialsScenarioTest,
       TheBoulderGolemGlidesItsPathStopsToDropARollingBoulderAndFallsAtDeath) {
    // The callback gives this golem a path of its own, eight units wide around the centre, so the
    // turning points are known to be -4 and 4.
    auto* g = InArena<STMonsterFlameGolem>("flame-golem", -4, 1, 0, [](GameObject& o) {
        o.GetComponent<STMonsterFlameGolem>()->m_path = {Vec3(-4, 0, 0), Vec3(4, 0, 0)};
    });
    ASSERT_NE(g, nullptr);
    STGameModel::immunity = true;
    float lo = 1e9f, hi = -1e9f;
    std::set<int> facings;
    // Long enough for one trip out and one back, plus a second: with a move time of 4 this is 60 *
    // 9 = 540 frames. Both ends and both facings are therefore seen wherever on the path it
    // starts.
    for (int i = 0; i < int(60 * (2 * g->m_moveTime + 1)); ++i) {
        Frame();
        lo = std::min(lo, g->transform().position().x);
        hi = std::max(hi, g->transform().position().x);
        facings.insert(g->direction());
    }
    EXPECT_NEAR(lo, -4, 0.2f);
    EXPECT_NEAR(hi, 4, 0.2f);
    EXPECT_EQ(facings.size(), 2u) << "it turns at each end of its path";

    // The golem's place after the loop depends on its move time, so the hero is set relative to
    // it, four units to the left, which fixes the expected facing as -1.
    HeroComes(g, g->transform().position().xy() + Vec2(-4, 0.2f), false);
    EXPECT_EQ(Playing(g), "attack");
    EXPECT_EQ(g->direction(), -1) << "it turns to the hero";
    // Used twice: the golem must still be here when the boulder drops, and must have left once the
    // hero is out of range.
    const float x = g->transform().position().x;
    std::vector<STEnemyPhysicBoulder*> boulders;
    ASSERT_TRUE(FramesUntil(
        [&] {
            boulders = scene().FindObjectsOfType<STEnemyPhysicBoulder>();
            return !boulders.empty();
        },
        120));
    EXPECT_NEAR(g->transform().position().x, x, 1e-3f) << "it stands while it attacks";
    STEnemyPhysicBoulder* boulder = boulders[0];
    ASSERT_TRUE(FramesUntil([&] { return boulder->landed(); }, 120));
    // The roll is read a few frames after landing, so that it has had time to set in.
    Frames(3);
    EXPECT_LT(boulder->GetComponent<Rigidbody2D>()->velocity().x, 0) << "it rolls the way the golem faces";

    g->PlayerOutRange(nullptr);
    ASSERT_TRUE(FramesUntil([&] { return g->moving(); }, 120)) << "back on its path once he has left";
    Frames(30);
    EXPECT_GT(std::fabs(g->transform().position().x - x), 0.1f);

    for (int i = 0; i < 20 && !g->isDead(); ++i)
        Hit(g, 25);
    ASSERT_TRUE(g->isDead());
    // On its path the golem is moved by a tween. To fall, its body must be dynamic so that gravity
    // acts on it, and the tween must have ended so that it no longer sets the position.
    EXPECT_TRUE(g->myRigidbody->isDynamic()) << "out of its path it falls";
    EXPECT_FALSE(g->moveTweener().IsValid());
    Ref<GameObject> gone(&g->gameObject());
    EXPECT_TRUE(FramesUntil([&] { return !gone; }, 60 * 3));
    EXPECT_EQ(dead, std::vector<std::string>{"flame-golem"});
}
