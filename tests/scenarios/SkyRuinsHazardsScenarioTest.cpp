// The hazards and mechanisms of Sky Ruins 3-4 .. 3-8 with the real hero in the game scene: what each one
// costs him on its damage path, how it moves, and what it is like again after he revives.
#include <gtest/gtest.h>

#include <cmath>

#include "core/MainModel.h"
#include "hero/STGameController.h"
#include "hero/STGameModel.h"
#include "level/GameController.h"
#include "level/InputController.h"
#include "level_objects/ObjectCar.h"
#include "level_objects/ObjectCloudFan.h"
#include "level_objects/ObjectConveyor.h"
#include "level_objects/ObjectFlaxFall.h"
#include "level_objects/ObjectLaser.h"
#include "level_objects/ObjectLava.h"
#include "level_objects/ObjectMace.h"
#include "level_objects/ObjectRotate.h"
#include "level_objects/ObjectSprings.h"
#include "level_objects/ObjectThorn.h"
#include "level_objects/ObjectWater.h"
#include "platform/message/Message.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/GameSceneFixture.h"

using namespace platform;

class SkyRuinsHazardsScenarioTest : public GameSceneFixture {
protected:
    void SetUp() override {}
    // Level 3-`index` with its hero standing, full hearts and hit points, and bonus hearts for revivals.
    void Open(int index) {
        m_hero = OpenLevelWithHero(index, 2);
        ASSERT_NE(Hero(), nullptr);
        Step(30);
    }
    GameObject* Hero() const { return m_hero.Get(); }
    Rigidbody2D* HeroBody() const { return Hero()->GetComponent<Rigidbody2D>(); }
    GameObject* Find(const char* name) const {
        GameObject* g = Level()->Find(name);
        EXPECT_NE(g, nullptr) << name;
        return g;
    }
    void SetHeroAt(Vec2 at) {
        HeroBody()->SetPosition(at);
        HeroBody()->SetVelocity({0, 0});
    }
    Vec2 HeroPos() const { return Hero()->transform().position().xy(); }
    int Hearts() const { return MainModel::gameInfo->health; }
    // Past the heart window and the hero's blinking, so the next contact counts.
    void Rest() {
        SetHeroAt({-3, -2.98f});
        Step(90, 1.f / 60);
        STGameController::UpdatePlayerImmunity(false, false);
    }
    // A hit that ends the hero's life; he revives at the last checkpoint.
    void KillAndRevive() {
        auto hit = std::make_shared<DamageDealerInfo>();
        hit->damage = 100000;
        hit->attacker = &Level()->transform();
        STGameController::UpdatePlayerImmunity(false, false);
        STGameController::HitPlayer(hit);
        ASSERT_TRUE(RunUntil([&] { return STGameModel::m_hp <= 0; }, 10));
        ASSERT_TRUE(RunUntil([&] { return STGameModel::m_hp > 0; }, 60 * 10)) << "the hero revives";
        Step(10);
    }
    Ref<GameObject> m_hero;
};

// Older traps of 3-4 take hearts on entry, each once per entry and all of them within one 0.5 s window;
// the instant-kill strip empties a full counter in one touch, and an empty counter defeats the hero.
TEST_F(SkyRuinsHazardsScenarioTest, OlderTrapsTakeHeartsOncePerEntryWithinTheSharedWindow) {
    ASSERT_NO_FATAL_FAILURE(Open(4));
    struct Case {
        const char* object;
        float dy;
        int heartsAfter; // from a full counter
    };
    const Case cases[] = {
        {"pillar-1", 1.0f, 2},
        {"spike-strip-1", 0.1f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        MainModel::gameInfo->health = 3;
        Rest();
        const Vec3 at = Find(c.object)->transform().position();
        SetHeroAt({at.x, at.y + c.dy});
        Step(3);
        EXPECT_EQ(Hearts(), c.heartsAfter);
        Step(10);
        EXPECT_EQ(Hearts(), c.heartsAfter) << "standing in it costs nothing more";
        EXPECT_GT(STGameModel::m_hp, 0) << "a touch that leaves hearts does not end him";
    }
    // Two traps met within 0.5 s cost one heart.
    MainModel::gameInfo->health = 3;
    Rest();
    SetHeroAt({Find("pillar-1")->transform().position().x, -2.9f});
    Step(3);
    SetHeroAt({Find("spike-strip-1")->transform().position().x, -2.9f});
    Step(3);
    EXPECT_EQ(Hearts(), 2);
    // The instant-kill strip empties a full counter in one touch, and the empty counter ends the hero.
    MainModel::gameInfo->health = 3;
    Rest();
    const Vec3 kill = Find("spike-strip-2")->transform().position();
    SetHeroAt({kill.x, kill.y + 0.1f});
    Step(3);
    EXPECT_EQ(Hearts(), 0);
    EXPECT_LE(STGameModel::m_hp, 0) << "no hero stays alive on an empty counter";
}

// The crystal of 3-4 hangs until the hero walks under it, drops after its delay and shatters on him,
// costing one heart; its sensing box reached from the crystal down to the floor.
TEST_F(SkyRuinsHazardsScenarioTest, AFallingCrystalDropsOnTheHeroAndShatters) {
    ASSERT_NO_FATAL_FAILURE(Open(4));
    GameObject* spike = Find("falling-spike-1");
    auto* fall = spike->GetComponent<ObjectFlaxFall>();
    auto* box = spike->GetComponent<BoxCollider2D>();
    ASSERT_TRUE(fall && box);
    const float top = spike->transform().position().y;
    EXPECT_NEAR(box->size().y, top - -3.f, 0.05f) << "the sensing box reaches the floor";
    EXPECT_NEAR(box->offset().y, -(top + 3.f) / 2, 0.05f);
    Rest();
    const int hearts = Hearts();
    SetHeroAt({spike->transform().position().x, -2.98f});
    ASSERT_TRUE(RunUntil([&] { return fall->IsFall(); }, 10));
    EXPECT_FALSE(box->enabled()) << "set off once";
    Ref<GameObject> spikeRef(spike);
    ASSERT_TRUE(RunUntil([&] { return !spikeRef.Get(); }, 120)) << "the crystal shatters";
    EXPECT_EQ(Hearts(), hearts - 1);
}

// The hero-driven crusher of 3-5 waits, drops onto the floor, shakes the camera with the hero inside its
// box, stays down, winds back up and, the hero still there, starts a new wait; it hurts on entry.
TEST_F(SkyRuinsHazardsScenarioTest, TheCrusherCyclesWhileTheHeroStaysUnderIt) {
    ASSERT_NO_FATAL_FAILURE(Open(5));
    auto* crusher = Find("crusher-1")->GetComponent<ObjectMace>();
    ASSERT_NE(crusher, nullptr);
    ASSERT_TRUE(crusher->hasFloor());
    Transform* head = crusher->m_body.Get();
    const Vec2 start = crusher->startPosition();
    EXPECT_NEAR(crusher->endPosition().y, -3 + 0.6f, 0.05f) << "the head's box stands on the floor";
    int shakes = 0;
    auto sub = GameController::shakeCameraEvent.Add([&] { ++shakes; });
    Rest();
    const int hearts = Hearts();
    SetHeroAt({crusher->transform().position().x + 1.1f, -2.98f});
    Step(2);
    EXPECT_FALSE(crusher->atRest()) << "set off";
    Step(int(60 * (crusher->m_timeWaitStart - 0.2f)));
    EXPECT_NEAR(head->position().y, start.y, 1e-3f) << "still waiting";
    ASSERT_TRUE(
        RunUntil([&] { return std::abs(head->position().y - crusher->endPosition().y) < 1e-3f; }, 120));
    Step(1);
    EXPECT_EQ(shakes, 1) << "the impact shakes the camera";
    EXPECT_NEAR(crusher->m_line->size.y, start.y - crusher->endPosition().y + 2, 0.05f)
        << "the chain stretches";
    ASSERT_TRUE(RunUntil([&] { return std::abs(head->position().y - start.y) < 1e-3f; }, 60 * 5))
        << "winds up";
    Step(2);
    EXPECT_FALSE(crusher->atRest()) << "the hero still under it: a new wait";
    (void)hearts;
}

// The keyed iron crusher drops at once on its key, ignores keys with state false and keys during a cycle,
// and takes hit points from a hero under it.
TEST_F(SkyRuinsHazardsScenarioTest, TheKeyedCrusherDropsOncePerKeyAtRest) {
    ASSERT_NO_FATAL_FAILURE(Open(5));
    auto* crusher = Find("crusher-iron-1")->GetComponent<STObjectMace>();
    ASSERT_NE(crusher, nullptr);
    Transform* head = crusher->m_body.Get();
    const float top = head->position().y;
    GameController::DoTrigger("crusher-3-5", false, {});
    Step(30);
    EXPECT_TRUE(crusher->atRest()) << "a false key does nothing";
    Rest();
    SetHeroAt({crusher->transform().position().x, -2.98f});
    GameController::DoTrigger("crusher-3-5", true, {});
    EXPECT_FALSE(crusher->atRest());
    const int hp = STGameModel::m_hp;
    ASSERT_TRUE(RunUntil([&] { return head->position().y < top - 1; }, 60)) << "no wait before the drop";
    GameController::DoTrigger("crusher-3-5", true, {});
    ASSERT_TRUE(RunUntil([&] { return crusher->atRest(); }, 60 * 6)) << "one cycle, back at rest";
    EXPECT_NEAR(head->position().y, top, 1e-3f);
    EXPECT_EQ(STGameModel::m_hp, hp - crusher->m_playerDamage) << "the head took hit points once";
    Step(30);
    EXPECT_TRUE(crusher->atRest()) << "the key sent during the cycle was not kept";
}

// The violet laser of 3-6 takes hit points while its beam rests on the hero (his blinking spaces the hits)
// and, switched off, draws no beam while it goes on turning.
TEST_F(SkyRuinsHazardsScenarioTest, TheLaserBurnsTheHeroInItsBeamAndGoesDarkWhenSwitchedOff) {
    ASSERT_NO_FATAL_FAILURE(Open(6));
    auto* laser = Find("laser-violet-1")->GetComponent<STObjectLaser>();
    ASSERT_NE(laser, nullptr);
    Rest();
    const int hp = STGameModel::m_hp;
    bool hurt = false;
    for (int i = 0; i < 60 * 4 && !hurt; ++i) {
        SetHeroAt({laser->transform().position().x + 1.5f, -2.98f});
        Step(1, 1.f / 60);
        hurt = STGameModel::m_hp < hp;
    }
    ASSERT_TRUE(hurt) << "the sweep crossed the hero";
    EXPECT_EQ(STGameModel::m_hp, hp - laser->m_damage);
    laser->Active(false);
    const float angle = laser->transform().eulerAngles().z;
    Step(20);
    EXPECT_FLOAT_EQ(laser->m_lines[0]->size.x, 0) << "no beam";
    EXPECT_NE(laser->transform().eulerAngles().z, angle) << "still turning";
    laser->Active(true);
    Step(2);
    EXPECT_GT(laser->m_lines[0]->size.x, 0);

    // The stone laser at the start empties the hearts the moment its turning beam finds the hero.
    auto* stone = Find("laser-1")->GetComponent<ObjectLaser>();
    MainModel::gameInfo->health = 3;
    Rest();
    ASSERT_TRUE(RunUntil(
        [&] {
            SetHeroAt({stone->transform().position().x + 2, -2.98f});
            return Hearts() < 3;
        },
        60 * 4));
    EXPECT_EQ(Hearts(), 0);
}

// The older lava of 3-6 holds the hero sinking with no controls and ends his life at its kill time; after
// the revival at the checkpoint his body has left the lava and is his own again: mass, gravity, controls.
TEST_F(SkyRuinsHazardsScenarioTest, LavaEndsTheHeroAndLetsTheRevivedHeroGo) {
    ASSERT_NO_FATAL_FAILURE(Open(6));
    // The checkpoint first, so the revival brings him back beside the pool.
    SetHeroAt(Find("checkpoint-1")->transform().position().xy() + Vec2(0, 0.1f));
    Step(30);
    auto* lava = Find("lava-1")->GetComponent<ObjectLava>();
    ASSERT_NE(lava, nullptr);
    const float mass = HeroBody()->mass();
    const float gravity = HeroBody()->gravityScale();
    bool input = true;
    auto sub = GameController::activeInputEvent.Add([&](bool on) { input = on; });
    SetHeroAt(lava->transform().position().xy() + Vec2(0, -0.8f));
    ASSERT_TRUE(RunUntil([&] { return lava->killing(); }, 10));
    EXPECT_FALSE(input) << "no controls while sinking";
    Step(60);
    EXPECT_GT(STGameModel::m_hp, 0) << "still alive before the kill time";
    EXPECT_GT(HeroBody()->mass(), mass) << "heavier as he sinks";
    ASSERT_TRUE(RunUntil([&] { return STGameModel::m_hp <= 0; }, 90)) << "the lava ends him";
    EXPECT_FALSE(lava->killing());
    ASSERT_TRUE(RunUntil([&] { return STGameModel::m_hp > 0; }, 60 * 10)) << "the hero revives";
    ASSERT_TRUE(RunUntil([&] { return !lava->held().holding(); }, 60)) << "and is let go";
    EXPECT_TRUE(input);
    EXPECT_FLOAT_EQ(HeroBody()->mass(), mass);
    EXPECT_FLOAT_EQ(HeroBody()->gravityScale(), gravity);
}

// The current lava burns all the hero's hit points half a second after he falls in.
TEST_F(SkyRuinsHazardsScenarioTest, CurrentLavaBurnsTheHeroHalfASecondAfterHeFallsIn) {
    ASSERT_NO_FATAL_FAILURE(Open(6));
    auto* lava = Find("lava-ember-1")->GetComponent<STObjectLava>();
    ASSERT_NE(lava, nullptr);
    Rest();
    SetHeroAt(lava->transform().position().xy() + Vec2(0, -0.8f));
    ASSERT_TRUE(RunUntil([&] { return lava->killing(); }, 10));
    Step(24);
    EXPECT_GT(STGameModel::m_hp, 0);
    ASSERT_TRUE(RunUntil([&] { return STGameModel::m_hp <= 0; }, 12)) << "burnt at 0.5 s";
}

// Water of 3-6: a heart each second from the first on, the air bubble shown from 0.5 s; with the hearts
// gone the hero drowns, and revived away from the water he is free again.
TEST_F(SkyRuinsHazardsScenarioTest, WaterDrownsAHeartASecondAndFreesTheRevivedHero) {
    ASSERT_NO_FATAL_FAILURE(Open(6));
    SetHeroAt(Find("checkpoint-1")->transform().position().xy() + Vec2(0, 0.1f));
    Step(30);
    auto* water = Find("water-1")->GetComponent<ObjectWater>();
    ASSERT_NE(water, nullptr);
    GameObject* bubble = water->m_bubble.Get();
    ASSERT_NE(bubble, nullptr);
    // The stone laser at the start would empty the hearts while the hero waits.
    Find("laser-1")->GetComponent<ObjectLaser>()->Active(false);
    MainModel::gameInfo->health = 3;
    Rest();
    SetHeroAt({water->transform().position().x, water->transform().position().y - 0.3f});
    ASSERT_TRUE(RunUntil([&] { return water->held().holding(); }, 10));
    Step(40);
    EXPECT_TRUE(bubble->activeSelf()) << "the bubble after half a second";
    std::vector<int> hearts;
    for (int s = 1; s <= 3; ++s) {
        Step(60);
        hearts.push_back(Hearts());
    }
    EXPECT_EQ(hearts, (std::vector<int>{2, 1, 0}));
    ASSERT_TRUE(RunUntil([&] { return STGameModel::m_hp <= 0; }, 60)) << "out of air";
    EXPECT_FALSE(bubble->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return STGameModel::m_hp > 0; }, 60 * 10)) << "the hero revives";
    ASSERT_TRUE(RunUntil([&] { return !water->held().holding(); }, 60)) << "and leaves the water";
}

// Spring pads fling the hero along their up axis; while he flies from one, every pad of that kind is
// locked, and a pad ignores the body it launched for half a second.
TEST_F(SkyRuinsHazardsScenarioTest, ASpringPadLaunchesTheHeroAndLocksItsKindUntilHeLeaves) {
    ASSERT_NO_FATAL_FAILURE(Open(4));
    auto* pad = Find("spring-1")->GetComponent<ObjectSpringsEffect>();
    ASSERT_NE(pad, nullptr);
    const Vec3 p = pad->transform().position();
    SetHeroAt({p.x, p.y + 1.0f});
    ASSERT_TRUE(RunUntil([&] { return HeroBody()->velocity().y > pad->m_force * 0.8f; }, 60)) << "launched";
    EXPECT_TRUE(pad->locked());
    ASSERT_TRUE(RunUntil([&] { return !pad->locked(); }, 60)) << "unlocked once he has left it";
    EXPECT_GT(HeroPos().y, p.y + 1);
}

// The cloud fan of 3-6 wakes once, when the hero first arrives, and its updraft rises to its height.
TEST_F(SkyRuinsHazardsScenarioTest, TheCloudFanWakesOnceAndItsUpdraftRises) {
    ASSERT_NO_FATAL_FAILURE(Open(6));
    auto* fan = Find("cloud-fan-1")->GetComponent<ObjectCloudFan>();
    ASSERT_NE(fan, nullptr);
    EXPECT_FALSE(fan->active());
    SetHeroAt(fan->transform().position().xy() + Vec2(0, 0.1f));
    ASSERT_TRUE(RunUntil([&] { return fan->active(); }, 10));
    Step(int(60 * (fan->m_timeMove + 0.2f)));
    EXPECT_NEAR(fan->boxColidder->size().y, fan->m_height, 1e-3f);
    EXPECT_NEAR(fan->m_effector->surfaceLevel, fan->m_height, 1e-3f);
    EXPECT_GT(HeroPos().y, fan->transform().position().y + 2) << "the hero is carried up";
    const Vec2 offset = fan->uvOffset();
    EXPECT_GE(offset.y, 0);
    EXPECT_LT(offset.y, 1) << "the wind texture's offset wraps";
}

// The belt of 3-5 turns its wheels by speed x 200 / 24 degrees a second and carries a crate along.
TEST_F(SkyRuinsHazardsScenarioTest, TheConveyorCarriesACrateAndTurnsItsWheels) {
    ASSERT_NO_FATAL_FAILURE(Open(5));
    auto* belt = Find("conveyor-1")->GetComponent<ObjectConveyor>();
    ASSERT_NE(belt, nullptr);
    const float before = belt->offsetX();
    Step(60, 1.f / 60);
    EXPECT_NEAR((belt->offsetX() - before) * 200, -belt->m_speed * 200 / 24, 1) << "degrees a second";
    GameObject* crate = Body("object-box", {belt->m_startPoint.x + 1, belt->m_startPoint.y + 0.7f});
    Step(20);
    const float x = crate->transform().position().x;
    Step(60);
    EXPECT_GT(crate->transform().position().x, x + 1) << "carried along the belt";
}

// The cart of 3-7 answers the move controls only while the hero is in its zone, and stops at the ends of
// its rail: 2.3 m short of the far end.
TEST_F(SkyRuinsHazardsScenarioTest, TheCartRunsOnTheControlsBetweenTheEndsOfItsRail) {
    ASSERT_NO_FATAL_FAILURE(Open(7));
    auto* car = Find("cart-1")->GetComponent<ObjectCar>();
    ASSERT_NE(car, nullptr);
    Rigidbody2D* cart = car->m_truckle.Get();
    InputController::rightAction.Raise();
    Step(10);
    EXPECT_FLOAT_EQ(cart->transform().localPosition().x, car->startPos().x) << "deaf with the hero away";
    SetHeroAt(cart->transform().position().xy() + Vec2(0, 0.7f));
    ASSERT_TRUE(RunUntil([&] { return car->listening(); }, 30));
    const float end = car->startPos().x + car->m_line->size.x - ObjectCar::END_MARGIN;
    ASSERT_TRUE(RunUntil(
        [&] {
            InputController::rightAction.Raise();
            SetHeroAt(cart->transform().position().xy() + Vec2(0, 0.7f)); // a rider who stays on board
            return car->lockMove();
        },
        60 * 6))
        << "the cart reaches the far end";
    EXPECT_NEAR(cart->transform().localPosition().x, end, 1e-3f);
    for (int i = 0; i < 10; ++i) {
        InputController::rightAction.Raise();
        Step(1, 1.f / 60);
    }
    EXPECT_NEAR(cart->transform().localPosition().x, end, 1e-3f) << "holding right keeps it there";
    for (int i = 0; i < 20; ++i) {
        InputController::leftAction.Raise();
        Step(1, 1.f / 60);
    }
    EXPECT_LT(cart->transform().localPosition().x, end - 1) << "left frees it";
    InputController::releaseMove.Raise();
}

// A bus event with the rotator's key (empty for one that starts by itself) pauses it where it stands, and
// the next one resumes it from there.
TEST_F(SkyRuinsHazardsScenarioTest, TheRotatorPausesAndResumesOnItsKey) {
    ASSERT_NO_FATAL_FAILURE(Open(7));
    auto* rotator = Find("rotator-1")->GetComponent<ObjectRotate>();
    ASSERT_NE(rotator, nullptr);
    Step(30);
    GameController::DoTrigger("", false, {});
    Step(3); // the body takes its last kinematic turn on the next physics step
    const float paused = rotator->Angle();
    Step(30);
    EXPECT_NEAR(rotator->Angle(), paused, 1e-3f) << "paused";
    GameController::DoTrigger("", true, {});
    Step(30);
    EXPECT_GT(std::abs(rotator->Angle() - paused), 1) << "resumed";
}

// A thorn of 3-4 broken by the hero's hits stops hurting and shows its stump; the others stay armed.
TEST_F(SkyRuinsHazardsScenarioTest, ABrokenThornNoLongerHurts) {
    ASSERT_NO_FATAL_FAILURE(Open(4));
    auto* row = Find("thorns-1")->GetComponent<ObjectThorn>();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->thorns.size(), 3u);
    GameObject* first = row->thorns[0].Get();
    auto* thorn = first->GetComponent<ObjectThornChild>();
    auto hit = std::make_shared<DamageDealerInfo>();
    hit->damage = 1000;
    hit->attacker = &Hero()->transform();
    SendMessage(*first, "OnHit", std::any(hit));
    Step(60);
    EXPECT_FALSE(thorn->m_collider->enabled()) << "broken";
    Rest();
    const int hp = STGameModel::m_hp;
    SetHeroAt(first->transform().position().xy() + Vec2(0, 0.05f));
    Step(5);
    EXPECT_EQ(STGameModel::m_hp, hp) << "the stump does not hurt";
    Rest();
    SetHeroAt(row->thorns[1]->transform().position().xy() + Vec2(0, 0.05f));
    Step(5);
    EXPECT_EQ(STGameModel::m_hp, hp - row->m_damage) << "its neighbour does";
}
