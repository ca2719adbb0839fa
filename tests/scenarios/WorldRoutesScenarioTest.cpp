// The road through the shipped levels as a player meets it, with the real hero in the game scene: the keys
// lie where no video stands in the way, and a wave cannot be jumped over.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/CoreHooks.h"
#include "core/MainModel.h"
#include "level/InputController.h"
#include "level_objects/ObjectAds.h"
#include "level_objects/ObjectAdsPath.h"
#include "level_objects/ObjectBullets.h"
#include "level_objects/ObjectSporeLauncher.h"
#include "level_objects/STObjectKey.h"
#include "level_objects/STObjectTriggerMonster.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/GameSceneFixture.h"

using namespace platform;

class WorldRoutesScenarioTest : public GameSceneFixture {
protected:
    void SetUp() override {}
    void Open(int world, int level) {
        m_hero = OpenLevelWithHero(level, world);
        ASSERT_NE(Hero(), nullptr);
        Step(30);
    }
    GameObject* Hero() const { return m_hero.Get(); }
    Rigidbody2D* HeroBody() const { return Hero()->GetComponent<Rigidbody2D>(); }
    GameObject* Find(const std::string& name) const {
        GameObject* g = Level()->Find(name);
        EXPECT_NE(g, nullptr) << name;
        return g;
    }

    Ref<GameObject> m_hero;
};

// The blue key of 1-3 lies on the road before the try-on weapon bubble: the hero holds it without having
// touched the bubble, so no video stands between him and the blue lock.
TEST_F(WorldRoutesScenarioTest, TheBlueKeyIsTakenBeforeTheTryOnBubble) {
    ASSERT_NO_FATAL_FAILURE(Open(0, 3));
    auto* key = Find("key-blue")->GetComponent<STObjectKey>();
    const float bubbleX = Find("try-weapon")->transform().position().x;
    ASSERT_NE(key, nullptr);
    HeroBody()->SetPosition({12.5f, -2.98f});
    ASSERT_TRUE(RunUntil(
        [&] {
            InputController::rightAction.Raise();
            return key->pickedUp() || Hero()->transform().position().x > bubbleX - 1.5f;
        },
        60 * 5));
    EXPECT_TRUE(key->pickedUp()) << "the hero reached the bubble without the key";
    EXPECT_EQ(MainModel::tryWeapon, "") << "no weapon was tried on the way";
}

// A wave's trigger zone reaches up to the top of the level: a hero who flies over it high (off a ledge, a
// spring or a double jump from higher ground) still starts the wave. He passes eight metres above the
// zone's foot, well over a zone only as tall as a walk-through gate.
struct WaveCase {
    int world, level;
    const char* zone; // the trigger zone
    const char* wave; // the wave it starts
};

class WaveTriggerScenarioTest : public WorldRoutesScenarioTest,
                                public testing::WithParamInterface<WaveCase> {};

TEST_P(WaveTriggerScenarioTest, AHeroFlyingHighOverTheZoneStillStartsTheWave) {
    const WaveCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(c.world, c.level));
    auto* wave = Find(c.wave)->GetComponent<STObjectTriggerMonster>();
    ASSERT_NE(wave, nullptr);
    ASSERT_FALSE(wave->started());
    const Vec3 zone = Find(c.zone)->transform().position();
    HeroBody()->SetPosition({zone.x - 2.5f, zone.y + 8});
    HeroBody()->SetVelocity({10, 0});
    ASSERT_TRUE(RunUntil(
        [&] {
            InputController::rightAction.Raise();
            return Hero()->transform().position().x > zone.x + 2;
        },
        60 * 2));
    EXPECT_GT(Hero()->transform().position().y, zone.y + 4) << "the hero passed above the zone";
    EXPECT_TRUE(wave->started());
}

INSTANTIATE_TEST_SUITE_P(ShippedWaves, WaveTriggerScenarioTest,
                         testing::Values(WaveCase{0, 3, "wave-start", "wave-1"},
                                         WaveCase{0, 7, "wave-start", "wave-1"},
                                         WaveCase{0, 8, "wave-start", "wave-1"},
                                         WaveCase{3, 2, "scarecrow-4-2-start", "scarecrow-4-2"},
                                         WaveCase{3, 4, "scarecrow-4-4-start", "scarecrow-4-4"}),
                         [](const testing::TestParamInfo<WaveCase>& info) {
                             return "level_" + std::to_string(info.param.world + 1) + "_" +
                                    std::to_string(info.param.level);
                         });

// The spore mushroom of 2-2 stands past the scout's ledge and lobs onto it: it keeps still while the hero is
// far off, and once he is in range its spores fly every few seconds; one that bursts on him costs a heart.
TEST_F(WorldRoutesScenarioTest, TheSporeMushroomLobsOntoTheLedgeAndASporeCostsTheHeroAHeart) {
    ASSERT_NO_FATAL_FAILURE(Open(1, 2));
    auto* launcher = Find("spore-launcher")->GetComponent<ObjectSporeLauncher>();
    ASSERT_NE(launcher, nullptr);
    Step(int(60 * (launcher->m_interval + 1)));
    EXPECT_EQ(launcher->fired(), 0) << "the hero at the start is out of range";

    const GameObject* ledge = Find("ledge");
    const Vec3 on = ledge->transform().position();
    HeroBody()->SetPosition({on.x + 0.6f, on.y + 0.52f});
    HeroBody()->SetVelocity({0, 0});
    const int hearts = MainModel::gameInfo->health;
    ASSERT_TRUE(RunUntil([&] { return launcher->fired() > 0; }, int(60 * (launcher->m_interval + 1))));
    EXPECT_TRUE(RunUntil([&] { return MainModel::gameInfo->health < hearts; }, 60 * 3))
        << "the spore bursts on the hero";
    EXPECT_EQ(MainModel::gameInfo->health, hearts - 1);
}

// The teleport bubble of 1-5 hangs behind the start: it flees from the hero up to the wall, where a double
// jump catches it and it offers its video; the reward carries the hero through the cover to the coin ledge
// above the chest.
TEST_F(WorldRoutesScenarioTest, TheTeleportBubbleFleesThenItsVideoCarriesTheHeroToTheCoinLedge) {
    ASSERT_NO_FATAL_FAILURE(Open(0, 5));
    Ref<ObjectAdsPath> bubble = Find("bubble-teleport")->GetComponent<ObjectAdsPath>();
    ASSERT_TRUE(bubble);
    ASSERT_EQ(bubble->m_spriteType, AdsBubbleType::Teleport);
    std::vector<std::string> asked;
    AdsHooks::showVideoReward = [&](const std::string& placement, AdsHooks::Action onReward) {
        asked.push_back(placement);
        onReward();
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            InputController::leftAction.Raise();
            return bubble && bubble->pointIndex() == int(bubble->m_path.size()) && !bubble->fleeing();
        },
        60 * 10))
        << "walking left, the hero sends the bubble along its whole path";
    EXPECT_TRUE(asked.empty()) << "seeing the hero is no touch: the bubble rests out of reach of a walk";
    Step(30);
    EXPECT_TRUE(asked.empty());

    bool rising = false, doubled = false;
    InputController::jumpAction.Raise();
    ASSERT_TRUE(RunUntil(
        [&] {
            rising = rising || HeroBody()->velocity().y > 0.1f;
            if (rising && !doubled && HeroBody()->velocity().y <= 0) {
                InputController::jumpAction.Raise();
                doubled = true;
            }
            return !asked.empty();
        },
        90))
        << "a double jump at the wall catches it";
    EXPECT_EQ(asked.front(), "WATCH_AD_INGAME_COIN_TELEPORT");
    const GameObject* ledge = Find("teleport-ledge");
    EXPECT_TRUE(RunUntil(
        [&] {
            const Vec3 p = Hero()->transform().position();
            return std::abs(p.x - ledge->transform().position().x) < 3 &&
                   p.y > ledge->transform().position().y;
        },
        60 * 3))
        << "the hero arrives at the ledge";
    Step(60);
    EXPECT_GT(Hero()->transform().position().y, ledge->transform().position().y) << "and stands on it";
}
