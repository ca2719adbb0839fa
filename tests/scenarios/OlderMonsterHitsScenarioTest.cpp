// The hero's swords on the older shell beetle: a swing at its normal reach takes a blow off it, as off any
// monster, whichever sword he holds.
#include <gtest/gtest.h>

#include "core/ConfigLoader.h"
#include "enemies/ObjectBase.h"
#include "level/InputController.h"
#include "platform/util/ContentPaths.h"
#include "scenarios/MonsterArenaFixture.h"

using namespace platform;

class OlderMonsterHitsScenarioTest : public MonsterArenaFixture {
protected:
    void SetUp() override {
        MonsterArenaFixture::SetUp();
        ConfigLoader* loader = CreateObject("config")->AddComponent<ConfigLoader>();
        ASSERT_TRUE(loader->LoadFromFolder(SourceContentDir()));
    }
};

TEST_F(OlderMonsterHitsScenarioTest, EverySwordSwingAtNormalReachTakesABlowOffTheShellBeetle) {
    for (const char* skin : {"w1", "w2", "w5"}) { // the sword, the windy sword, the dante sword
        SCOPED_TRACE(skin);
        MainModel::currentWeapon = skin;
        auto* beetle = InArena<ObjectMonster>("shell-beetle", 4, -1); // facing the hero
        ASSERT_NE(beetle, nullptr);
        Place(Vec2(2.6f, 0.1f)); // a step short of it, facing right
        Settle();
        ASSERT_EQ(beetle->currentHp(), 3);
        InputController::fightAction.Raise();
        InputController::fightExitAction.Raise(); // a tap
        ASSERT_TRUE(FramesUntil([this] { return State() == STPlayerState::Other; }, 120));
        EXPECT_EQ(beetle->currentHp(), 2) << "one swing, one blow";
        Destroy(level);
        Frames(1);
    }
}
