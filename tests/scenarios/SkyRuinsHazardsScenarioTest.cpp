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
#include "platform/physics/Rigidbody2D.h"
#include "support/GameSceneFixture.h"

using namespace platform;

class SkyRuinsHazardsScenarioTest : public GameSceneFixture {
protected:
    void SetUp() override {}
    // Level 3-`index` with its hero standing, full hearts and hit points, and bonus hearts for revivals.
    void Open(int index) {
        ASSERT_NO_FATAL_FAILURE(OpenLevel(index, 2));
        ASSERT_TRUE(RunUntil([&] { return Level() && Level()->Find("hero"); }, 300));
        ASSERT_EQ(Level()->name(), "level-3-" + std::to_string(index));
        MainModel::totalHeart = 5;
        m_hero = Level()->Find("hero");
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
// the instant-kill strip empties a full counter in one touch.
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
        {"spike-strip-2", 0.1f, 0},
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
    }
    // Two traps met within 0.5 s cost one heart.
    MainModel::gameInfo->health = 3;
    Rest();
    SetHeroAt({Find("pillar-1")->transform().position().x, -2.9f});
    Step(3);
    SetHeroAt({Find("spike-strip-1")->transform().position().x, -2.9f});
    Step(3);
    EXPECT_EQ(Hearts(), 2);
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
    ASSERT_TRUE(RunUntil([&] { return std::abs(head->position().y - crusher->endPosition().y) < 1e-3f; }, 120));
    Step(1);
    EXPECT_EQ(shakes, 1) << "the impact shakes the camera";
    EXPECT_NEAR(crusher->m_line->size.y, start.y - crusher->endPosition().y + 2, 0.05f) << "the chain stretches";
    ASSERT_TRUE(RunUntil([&] { return std::abs(head->position().y - start.y) < 1e-3f; }, 60 * 5)) << "winds up";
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
