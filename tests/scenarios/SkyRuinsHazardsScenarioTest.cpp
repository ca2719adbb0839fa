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
