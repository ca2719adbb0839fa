// The monsters of the second world from their shipped templates, with the real hero, on the fixed test
// clock: each kind's main behaviour and its death with the level's monster-dead event.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "enemies/STEnemyBullet.h"
#include "enemies/STMonsterBonePig.h"
#include "enemies/STMonsterGroundBoom.h"
#include "enemies/STMonsterPipo.h"
#include "enemies/STMonsterPlinky.h"
#include "enemies/STMonsterRockBaldur.h"
#include "enemies/STMonsterScorpion.h"
#include "enemies/STMonsterScout.h"
#include "enemies/STMonsterSporespike.h"
#include "enemies/STMonsterThornspike.h"
#include "enemies/STMonsterUndeadWanderer.h"
#include "hero/STObjectDealDamage.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/math/MathUtil.h"
#include "platform/message/Message.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/time/Time.h"
#include "scenarios/MonsterArenaFixture.h"

using namespace platform;

// Adds nothing to the arena fixture and gives these scenarios their own suite name. Most tests
// compare the whole `dead` list with a single name, so it has to be empty when a monster enters; a
// test that builds a second arena has to clear the list itself.
class SecondWorldMonstersScenarioTest : public MonsterArenaFixture {};

TEST_F(SecondWorldMonstersScenarioTest, EveryKindIsPlacedInTheSecondWorldsLevelsUnderItsCountedName) {
    const std::set<std::string> kinds = {
        "undead-wanderer", "sporespike",  "bone-pig",   "ground-boom", "scout",
        "plinky",          "rock-baldur", "thornspike", "pipo",        "scorpion"};
    std::map<std::string, int> met =
        MonstersPlaced({"level-2-2", "level-2-3", "level-2-5", "level-2-6", "level-2-7", "level-2-8"}, kinds);
    // A kind that the levels lack reads as 0 through operator[], so it fails here under its own
    // name instead of throwing.
    for (const std::string& k : kinds)
        EXPECT_GE(met[k], 2) << k << " is met on more than one level";
}

TEST_F(SecondWorldMonstersScenarioTest, TheWandererPatrolsBetweenWallsAndDiesOnceWithItsEvent) {
    auto* w = InArena<STMonsterUndeadWanderer>("undead-wanderer", 0, -1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->direction(), -1);
    // The limits start at opposite extremes, so the first sampled position replaces both.
    float lo = 1e9f, hi = -1e9f;
    int turns = 0, last = w->direction();
    // Durations are counted in frames at 60 a second, here 960 frames or 16 seconds, which must be
    // enough for two turns and nearly the whole floor.
    for (int i = 0; i < 60 * 16; ++i) {
        Frame();
        const float x = w->transform().position().x;
        lo = std::min(lo, x), hi = std::max(hi, x);
        if (w->direction() != last)
            ++turns, last = w->direction();
    }
    EXPECT_GE(turns, 2);
    EXPECT_GT(lo, -10) << "the walls turn it";
    EXPECT_LT(hi, 10);
    // Staying between -10 and 10 would also hold for a creature that never moved; a span above 15
    // proves that it gets close to both walls.
    EXPECT_GT(hi - lo, 15) << "it walks the whole floor";
    EXPECT_EQ(Playing(w), "walk");

    w->PauseBehaviour();
    EXPECT_EQ(Playing(w), "walk") << "paused, it walks in place";
    // The position is sampled after the pause, so the 30 frames that follow measure drift during
    // the pause alone.
    const float x = w->transform().position().x;
    Frames(30);
    EXPECT_NEAR(w->transform().position().x, x, 1e-3f);
    w->StartBehaviour();

    Place(w->transform().position().xy() + Vec2(3, 0.5f));
    EXPECT_TRUE(KillAndWaitGone(w));
    // Comparing the whole list checks two things at once: the name that the event carries, and
    // that it came exactly once.
    EXPECT_EQ(dead, std::vector<std::string>{"undead-wanderer"});
}

TEST_F(SecondWorldMonstersScenarioTest, TheSporespikeSwellsAtItsExplosionAndItsTouchTurnsHeavy) {
    auto* s = InArena<STMonsterSporespike>("sporespike", 0, -1.2f);
    ASSERT_NE(s, nullptr);
    Frames(10);
    // This pointer is kept across the death on purpose: the same damage dealer is read at 10
    // before the explosion and at 30 after it.
    STObjectDealDamage* touch = s->m_bodyDamageDealer.Get();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->m_damage, 10);
    // The limit of ten hits ends the loop even if the monster cannot die; the assertion after it
    // then reports the failure.
    for (int i = 0; i < 10 && !s->isDead(); ++i)
        SendMessage(s->gameObject(), "OnHit", std::any(HeroHit(25)));
    ASSERT_TRUE(s->isDead());
    EXPECT_EQ(dead, std::vector<std::string>{"sporespike"});
    EXPECT_EQ(touch->m_damage, 10) << "until the explosion it hurts as before";
    EXPECT_TRUE(s->m_body->activeSelf()) << "the dead sporespike still hurts by touch";
    // The reference turns false once the object is destroyed, which the raw pointer `s` cannot
    // show. After that point `s` must not be used.
    Ref<GameObject> g(&s->gameObject());
    bool blastSeen = false;
    ASSERT_TRUE(FramesUntil([&] {
        // The blast collider need not still be on when the radius is reached, so the predicate
        // remembers whether it was enabled at any check along the way.
        blastSeen = blastSeen || (s->m_explodeCollider && s->m_explodeCollider->enabled());
        return s->currentExplodeRadius() >= s->m_explodeRadius;
    }));
    EXPECT_TRUE(blastSeen);
    EXPECT_EQ(touch->m_damage, 30);
    // The swelling triples the size and keeps the mirroring: the creature was put in with -1.2, so
    // x ends at -3.6 while y ends at +3.6.
    EXPECT_NEAR(s->transform().localScale().x, -3.6f, 1e-3f);
    EXPECT_NEAR(s->transform().localScale().y, 3.6f, 1e-3f);
    EXPECT_TRUE(s->m_boxHitter->enabled()) << "the swelling ends with its round hit box";
    EXPECT_TRUE(FramesUntil([&] { return !g; }, 60 * 3));
    // Removing the object must not raise a second dead event after the one sent at death.
    EXPECT_EQ(dead.size(), 1u);
}

TEST_F(SecondWorldMonstersScenarioTest, TheBonePigWindsUpChargesCrashesAndChargesAgainWhileTheHeroStays) {
    auto* pig = InArena<STMonsterBonePig>("bone-pig", -4, 1);
    ASSERT_NE(pig, nullptr);
    int shakes = 0;
    Listen(GameController::shakeCameraEvent, [&] { ++shakes; });
    STGameModel::immunity = true; // the charge passes through the hero without knocking him about
    Frames(20);
    EXPECT_EQ(Playing(pig), "walk");
    // The patrol speed is the yardstick for the charge below. It is taken without its sign because
    // the charge goes the other way.
    const float walk = std::fabs(pig->myRigidbody->velocity().x);
    // The hero stands behind it: it turns to face him before the charge.
    Place(Vec2(-7, 0.2f));
    // The test calls the range handler itself, and no frame runs before the next checks, so they
    // see what this call alone has changed.
    pig->PlayerInRange(nullptr);
    EXPECT_EQ(pig->bodyState, STObjectInteractive::State::Attacking);
    EXPECT_EQ(Playing(pig), "attack");
    EXPECT_EQ(pig->direction(), -1);
    EXPECT_FALSE(pig->moving()) << "it stands during the wind-up";
    ASSERT_TRUE(FramesUntil([&] { return Playing(pig) == "run"; }, 120));
    Frames(5);
    EXPECT_GT(std::fabs(pig->myRigidbody->velocity().x), walk * 2) << "the charge is faster than the walk";
    ASSERT_TRUE(FramesUntil([&] { return Playing(pig) == "hit"; }, 120)) << "it crashes into the wall";
    EXPECT_EQ(shakes, 1) << "the hero is close: the crash shakes the camera";
    // This entry is refused as a new charge, but no leave follows it, so the hero still counts as
    // in range when the crash ends and the next wind-up starts without another call.
    pig->PlayerInRange(nullptr);
    EXPECT_EQ(Playing(pig), "hit") << "no second charge before the crash ends";
    ASSERT_TRUE(FramesUntil([&] { return Playing(pig) == "attack"; }, 120)) << "hero still in range";
    // The charge went left, past the hero at x -7 and into the wall, so he is now on the pig's
    // right and the facing flips from -1 to 1.
    EXPECT_EQ(pig->direction(), 1) << "it faces the hero anew";

    pig->PlayerOutRange(nullptr);
    // The second charge is already winding up when the hero leaves, so the wait of 600 frames
    // leaves room for it to play out before the patrol resumes.
    ASSERT_TRUE(FramesUntil([&] { return Playing(pig) == "walk"; }, 600)) << "back to the patrol";
    Place(Vec2(-80, 1));
    EXPECT_TRUE(KillAndWaitGone(pig));
    EXPECT_EQ(dead, std::vector<std::string>{"bone-pig"});
}

TEST_F(SecondWorldMonstersScenarioTest, TheBombCreatureTakesNoHarmItsFuseKillsItAndItsBombHurtsTheHero) {
    auto* boom = InArena<STMonsterGroundBoom>("ground-boom", 0);
    ASSERT_NE(boom, nullptr);
    // Its fuse kills it whatever its maximum and whether hits may harm it.
    boom->canBeKilled = false;
    Frames(10);
    const float full = boom->currentHP();
    Place(Vec2(1.5f, 0.2f));
    Settle();
    // The first hit lights the fuse. The two others arrive in the same frame and must neither take
    // health nor change the time left.
    for (int i = 0; i < 3; ++i)
        SendMessage(boom->gameObject(), "OnHit", std::any(HeroHit(25)));
    EXPECT_EQ(boom->currentHP(), full) << "hits only light the fuse";
    EXPECT_TRUE(boom->hitted());
    EXPECT_EQ(Playing(boom), "danger");
    // Stops half a second before the fuse is due, and the wait further down allows 60 frames more.
    // Together they bracket the moment: a fuse of 2 seconds would have to be alive at frame 90 and
    // dead by frame 150.
    Frames(int(60 * boom->m_explosionTime) - 30);
    EXPECT_FALSE(boom->isDead()) << "later hits did not shorten the fuse";
    // Read just before the explosion, so that the difference checked at the end is the bomb's
    // damage and nothing the hero lost earlier.
    const int hpBefore = STGameModel::hp();
    const int bombDamage = boom->m_bombDamage; // read now: the creature is gone before the bomb lands
    Ref<GameObject> g(&boom->gameObject());
    ASSERT_TRUE(FramesUntil([&] { return boom->isDead(); }, 60));
    EXPECT_EQ(boom->currentHP(), 0);
    EXPECT_EQ(dead, std::vector<std::string>{"ground-boom"});
    // The position must be read while the dead creature still exists. The hero is put one unit
    // beside it, where the bomb will reach him.
    Place(boom->transform().position().xy() + Vec2(1, 0.2f));
    ASSERT_TRUE(FramesUntil([&] { return !g; }, 120));
    Frames(2);
    EXPECT_EQ(STGameModel::hp(), hpBefore - bombDamage) << "the released bomb hurts the hero";
    EXPECT_EQ(dead.size(), 1u);
}

TEST_F(SecondWorldMonstersScenarioTest, TheScoutAimsAboveTheHeroAndFiresEveryShotDuration) {
    auto* scout = InArena<STMonsterScout>("scout", 0);
    ASSERT_NE(scout, nullptr);
    Frames(10);
    Place(Vec2(-6, 0.2f));
    Settle();
    scout->PlayerInRange(nullptr);
    const int duration = int(60 * scout->m_shotDuration);
    // Ten frames short of a full duration there must be no bullet yet; the wait that follows gives
    // the shot 60 frames to appear.
    Frames(duration - 10);
    EXPECT_TRUE(Bullets().empty()) << "the first shot waits a whole duration";
    ASSERT_TRUE(FramesUntil([&] { return !Bullets().empty(); }, 60));
    STEnemyBullet* shot = Bullets()[0];
    // The aim point lies one unit above the hero's position, and the line starts at the scout's
    // centre, not at its root. It is normalized to compare with the unit flight direction.
    const Vec2 aimed = (Pos() + Vec2(0, 1) - scout->center->position().xy()).Normalized();
    EXPECT_NEAR(shot->flightDirection().x, aimed.x, 0.05f);
    EXPECT_NEAR(shot->flightDirection().y, aimed.y, 0.05f);
    EXPECT_EQ(shot->GetComponent<STObjectDealDamage>()->m_damage, scout->m_bulletDamage);
    // The damage is set on the spawned bullet. Writing it to the shared template would change
    // every later shot made from it.
    EXPECT_EQ(Templates::Get("scout-shot")->GetComponent<STObjectDealDamage>()->m_damage, 10)
        << "the template stays as authored";
    EXPECT_LT(scout->skeleton->transform().localEulerAngles().z, 360) << "the look turned toward the hero";

    // Leaving keeps the gathered time.
    ASSERT_TRUE(FramesUntil([&] { return Playing(scout) == "idle"; }, 120));
    // A second of idling with the hero in range gathers some time on the shot timer, so there is a
    // value to keep when he leaves.
    Frames(60);
    scout->PlayerOutRange(nullptr);
    const float kept = scout->shotTimer();
    Frames(120);
    // The timer must neither run on nor fall back to zero during the two seconds without the hero.
    EXPECT_FLOAT_EQ(scout->shotTimer(), kept);

    Place(Vec2(-80, 1));
    EXPECT_TRUE(KillAndWaitGone(scout));
    EXPECT_EQ(dead, std::vector<std::string>{"scout"});
}

// Runs the same ring with two bullet counts, one that divides 360 evenly and one that does not, in
// a fresh arena for each.
TEST_F(SecondWorldMonstersScenarioTest, ThePlinkyFiresARingWhoseStepIsCutToWholeDegrees) {
    struct Case {
        int bullets;
        float lastAngle; // degrees from straight up of the ring's last bullet
    };
    // Four bullets step by 90 degrees, so the last stands at 3 * 90 = 270. For seven, 360 / 7 =
    // 51.43 is cut to 51 and the last stands at 6 * 51 = 306; an uncut step would give 308.57, far
    // outside the tolerance of 0.1.
    const Case cases[] = {{4, 270}, {7, 306}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bullets) + " bullets");
        auto* plinky = InArena<STMonsterPlinky>("plinky", 0);
        ASSERT_NE(plinky, nullptr);
        // Both values are set on this instance before the hero is reported, so the first volley
        // already uses them.
        plinky->m_bulletPerShoot = c.bullets;
        plinky->m_shotDuration = 0.5f;
        Frames(5);
        plinky->PlayerInRange(nullptr);
        ASSERT_TRUE(FramesUntil([&] { return !Bullets().empty(); }, 120));
        std::vector<STEnemyBullet*> ring = Bullets();
        ASSERT_EQ(ring.size(), size_t(c.bullets));
        std::vector<float> angles;
        for (STEnemyBullet* b : ring) {
            const Vec2 d = b->flightDirection();
            // Measures counterclockwise from straight up: (0, 1) gives 0, (-1, 0) gives 90 and (1,
            // 0) gives -90, which the next line turns into 270.
            float a = std::atan2(-d.x, d.y) * 180.f / 3.14159265f;
            // The limit is -0.5 and not 0 because rounding can leave the upward bullet at a tiny
            // negative angle. Adding 360 to that would sort the first bullet last.
            angles.push_back(a < -0.5f ? a + 360 : a);
        }
        std::sort(angles.begin(), angles.end());
        EXPECT_NEAR(angles.front(), 0, 0.1f) << "the first goes straight up";
        EXPECT_NEAR(angles.back(), c.lastAngle, 0.1f);
        Frames(2); // the one aimed down reaches the floor soon after
        EXPECT_EQ(Bullets().size(), size_t(c.bullets)) << "the ring does not burst on itself";
        Place(Vec2(-80, 1));
        EXPECT_TRUE(KillAndWaitGone(plinky));
        EXPECT_EQ(dead.back(), "plinky");
        // The next pass builds its own arena, so the old level is destroyed, a frame is run and
        // the death list is emptied.
        Destroy(level);
        Step();
        dead.clear();
    }
}

TEST_F(SecondWorldMonstersScenarioTest, TheRockBaldurRollsBouncesOffTheWallUncurlsAndIsDeafForItsDelay) {
    auto* rock = InArena<STMonsterRockBaldur>("rock-baldur", 0);
    ASSERT_NE(rock, nullptr);
    STGameModel::immunity = true;
    Frames(20);
    EXPECT_EQ(Playing(rock), "idle");
    Place(Vec2(3, 0.2f));
    rock->PlayerInRange(nullptr);
    EXPECT_EQ(Playing(rock), "attack1") << "it curls up first";
    EXPECT_FALSE(rock->canDetect());
    ASSERT_TRUE(FramesUntil([&] { return Playing(rock) == "attack2"; }, 120));
    Frames(5);
    EXPECT_GT(rock->myRigidbody->velocity().x, 1) << "it rolls toward the hero";
    ASSERT_TRUE(FramesUntil([&] { return rock->direction() == -1; }, 180)) << "the wall turns it";
    // The direction flips before the speeds are read; two frames let the bounce show in the
    // velocity.
    Frames(2);
    EXPECT_LT(rock->myRigidbody->velocity().x, 0) << "it bounces back off the wall";
    EXPECT_GT(rock->myRigidbody->velocity().y, 0);
    // The leave is reported before the landing, so `playerInRange` being false further down says
    // something about the refused entry and not about this one.
    rock->PlayerOutRange(nullptr);
    ASSERT_TRUE(FramesUntil([&] { return Playing(rock) == "attack3"; }, 180)) << "it uncurls on landing";
    ASSERT_TRUE(FramesUntil([&] { return Playing(rock) == "idle"; }, 120));
    rock->PlayerInRange(nullptr);
    EXPECT_EQ(Playing(rock), "idle") << "deaf for its delay after uncurling";
    // The entry refused during the delay is not remembered either, so the test has to report the
    // hero again once the delay is over.
    EXPECT_FALSE(rock->playerInRange());
    Frames(int(60 * rock->m_delayDetect) + 5);
    rock->PlayerInRange(nullptr);
    EXPECT_EQ(Playing(rock), "attack1");

    // A hit stops the roll: it uncurls on the next grounded step.
    ASSERT_TRUE(FramesUntil([&] { return Playing(rock) == "attack2"; }, 120));
    rock->PlayerOutRange(nullptr);
    // A hit of 1 is meant to interrupt the roll without killing, since the uncurling still has to
    // be seen.
    SendMessage(rock->gameObject(), "OnHit", std::any(HeroHit(1)));
    EXPECT_FALSE(rock->moving());
    ASSERT_TRUE(FramesUntil([&] { return Playing(rock) == "attack3"; }, 120));

    Place(Vec2(-80, 1));
    EXPECT_TRUE(KillAndWaitGone(rock));
    EXPECT_EQ(dead, std::vector<std::string>{"rock-baldur"});
}

TEST_F(SecondWorldMonstersScenarioTest, TheThornspikeChasesTheHeroLungesOnceAndWaitsOutItsCooldown) {
    auto* thorn = InArena<STMonsterThornspike>("thornspike", 0, 1);
    ASSERT_NE(thorn, nullptr);
    STGameModel::immunity = true;
    Frames(20);
    EXPECT_FALSE(thorn->following());
    // The sign is dropped because the patrol may go either way; what matters is that it moves at
    // exactly the walking speed.
    EXPECT_NEAR(std::fabs(thorn->myRigidbody->velocity().x), thorn->m_walkSpeed, 1e-3f);
    EXPECT_EQ(thorn->HealthBarGroup()->transform().localScale().x, float(thorn->direction()));

    // The hero behind it: chasing, it turns to him and runs.
    Place(thorn->transform().position().xy() + Vec2(-thorn->direction() * 5.f, 0.2f));
    thorn->PlayerDetect();
    Frames(3);
    EXPECT_TRUE(thorn->following());
    // The expected side is worked out from where both stand now, since the chase has already run
    // for three frames.
    EXPECT_EQ(thorn->direction(), Pos().x > thorn->transform().position().x ? 1 : -1);
    EXPECT_NEAR(std::fabs(thorn->myRigidbody->velocity().x), thorn->m_runSpeed, 1e-3f);
    EXPECT_EQ(thorn->myRigidbody->velocity().y, 0);

    // Detection and range are separate signals: `PlayerDetect` starts the chase, while this one
    // starts the lunge.
    thorn->PlayerInRange(nullptr);
    EXPECT_EQ(Playing(thorn), "attack");
    GameObject* hitBox = thorn->m_attack.Get();
    ASSERT_NE(hitBox, nullptr);
    EXPECT_EQ(hitBox->GetComponent<STObjectDealDamage>()->m_damage, 15);
    ASSERT_TRUE(FramesUntil([&] { return hitBox->activeSelf(); }, 60)) << "the lunge opens its hit box";
    // Waits the hit box's open time plus two frames, so that rounding down to whole frames cannot
    // end the wait too early.
    Frames(int(60 * thorn->m_attackColliderDuration) + 2);
    EXPECT_FALSE(hitBox->activeSelf()) << "and closes it soon after";
    ASSERT_TRUE(FramesUntil([&] { return Playing(thorn) == "idle"; }, 60));
    EXPECT_TRUE(thorn->following()) << "back to the chase";
    thorn->PlayerInRange(nullptr);
    EXPECT_EQ(Playing(thorn), "idle") << "an entry during the cooldown is ignored";
    Frames(int(60 * thorn->m_attackCooldown) + 2);
    EXPECT_FALSE(thorn->attackIsCooldown());
    thorn->PlayerInRange(nullptr);
    EXPECT_EQ(Playing(thorn), "attack");

    // Killed during a lunge, it still closes the hit box.
    ASSERT_TRUE(FramesUntil([&] { return hitBox->activeSelf(); }, 60));
    // The hit box may be destroyed along with its owner, so it is watched through a reference from
    // here on. A box that is gone counts as closed in the check below.
    Ref<GameObject> box(hitBox);
    for (int i = 0; i < 10 && !thorn->isDead(); ++i)
        SendMessage(thorn->gameObject(), "OnHit", std::any(HeroHit(25)));
    Frames(int(60 * thorn->m_attackColliderDuration) + 2);
    EXPECT_TRUE(!box || !box->activeSelf());
    EXPECT_EQ(dead, std::vector<std::string>{"thornspike"});
}

TEST_F(SecondWorldMonstersScenarioTest, ThePipoSpraysAFanUpwardOnItsCooldownWhereverTheHeroIs) {
    auto* pipo = InArena<STMonsterPipo>("pipo", 0, 1);
    ASSERT_NE(pipo, nullptr);
    // The flag starts clear: the first physics step attacks, though the hero is far away.
    Frames(2);
    EXPECT_EQ(Playing(pipo), "attack");
    EXPECT_TRUE(pipo->attackCD());
    ASSERT_TRUE(FramesUntil([&] { return !Bullets().empty(); }, 120));
    std::vector<STEnemyBullet*> fan = Bullets();
    EXPECT_EQ(fan.size(), size_t(pipo->m_numberOfBullet));
    for (STEnemyBullet* b : fan) {
        const Vec2 v = b->GetComponent<Rigidbody2D>()->velocity();
        EXPECT_GT(v.y, 0);
        // The angle to straight up has no sign, so one bound covers both sides: a fan of 60
        // degrees would allow 30 to the left and 30 to the right. The extra 0.01 absorbs rounding.
        EXPECT_LE(Math::Angle(Vec2(0, 1), v), pipo->m_shootAngle / 2 + 0.01f) << "within the fan around up";
        EXPECT_EQ(b->GetComponent<STObjectDealDamage>()->m_damage, pipo->m_bulletDamage);
    }
    Frames(10);
    EXPECT_EQ(Bullets().size(), fan.size()) << "a volley leaves from one point without bursting on itself";
    ASSERT_TRUE(FramesUntil([&] { return Playing(pipo) == "run"; }, 120)) << "it runs again";
    Frames(10);
    EXPECT_GT(std::fabs(pipo->myRigidbody->velocity().x), 1);

    // The run started at creation clears the flag 3 s after creation, so the second attack comes sooner
    // than a whole cooldown after the first one ended.
    const double firstEnded = Time::time();
    ASSERT_TRUE(FramesUntil([&] { return Playing(pipo) == "attack"; }, 60 * 4));
    EXPECT_LT(Time::time() - firstEnded, pipo->m_attackDuration - 0.5);

    // The hero in its follow area is faced once, then it runs on that way.
    ASSERT_TRUE(FramesUntil([&] { return Playing(pipo) == "run"; }, 120));
    Place(pipo->transform().position().xy() + Vec2(-pipo->direction() * 4.f, 0.2f));
    // Read before `FollowPlayer`, which changes the direction; read afterwards, the expected value
    // would flip along with the result.
    const int towards = -pipo->direction();
    pipo->FollowPlayer();
    EXPECT_EQ(pipo->direction(), towards);

    Place(Vec2(-80, 1));
    EXPECT_TRUE(KillAndWaitGone(pipo));
    EXPECT_EQ(dead, std::vector<std::string>{"pipo"});
}

// Follows one full cycle: a lunge in the attack stance, a refused second action, the change to
// defence, and a dodge there.
TEST_F(SecondWorldMonstersScenarioTest, TheScorpionActsOnceAStanceLungesInAttackAndDodgesInDefence) {
    using Stance = STMonsterScorpion::Stance;
    auto* sc = InArena<STMonsterScorpion>("scorpion", 0, 1);
    ASSERT_NE(sc, nullptr);
    STGameModel::immunity = true;
    Frames(5);
    EXPECT_EQ(sc->currentStance(), Stance::Attack);
    EXPECT_EQ(Playing(sc), "idle");
    Place(Vec2(5, 0.2f));
    sc->PlayerDetect();
    EXPECT_EQ(Playing(sc), "walk") << "in the attack stance it walks after the hero";
    Frames(10);
    EXPECT_GT(sc->myRigidbody->velocity().x, 1);

    sc->PlayerInRange(nullptr);
    EXPECT_EQ(Playing(sc), "attack");
    GameObject* hitBox = sc->m_attack.Get();
    ASSERT_NE(hitBox, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return hitBox->activeSelf(); }, 60)) << "the lunge opens its hit box";
    EXPECT_EQ(hitBox->GetComponent<STObjectDealDamage>()->m_damage, 15);
    ASSERT_TRUE(FramesUntil([&] { return Playing(sc) == "idle"; }, 60));
    EXPECT_FALSE(hitBox->activeSelf());
    EXPECT_EQ(sc->bodyState, STObjectInteractive::State::Attacking) << "it never goes back to Normal";
    // Waits out the attack cooldown first, so that the refusal below can come only from the rule
    // of one action a stance.
    Frames(int(60 * sc->m_attackCooldown) + 2);
    sc->PlayerInRange(nullptr);
    EXPECT_EQ(Playing(sc), "idle") << "one action a stance";

    ASSERT_TRUE(FramesUntil([&] { return sc->currentStance() == Stance::Defense; }, 60 * 4));
    // The change of stance clears the mark left by the lunge; otherwise the dodge below would be
    // refused as a second action.
    EXPECT_FALSE(sc->didStanceAction());
    // Facing the hero on its right, the dodge jumps it back to the left.
    Place(sc->transform().position().xy() + Vec2(3, 0.2f));
    // Two frames let it turn to the hero, because the dodge goes against the facing: direction 1
    // must give a negative speed.
    Frames(2);
    EXPECT_EQ(sc->direction(), 1);
    sc->PlayerInDefenseRange();
    EXPECT_EQ(Playing(sc), "dodge");
    Frames(1);
    EXPECT_LT(sc->myRigidbody->velocity().x, 0);
    // The dodge plays as two animations in a row, and both must be seen before idle; `inAction`
    // has to be clear again by then.
    ASSERT_TRUE(FramesUntil([&] { return Playing(sc) == "dodge_2"; }, 60));
    ASSERT_TRUE(FramesUntil([&] { return Playing(sc) == "idle"; }, 60));
    EXPECT_FALSE(sc->inAction());

    Place(Vec2(-80, 1));
    EXPECT_TRUE(KillAndWaitGone(sc));
    EXPECT_EQ(dead, std::vector<std::string>{"scorpion"});
}
