// The finish house of a shipped level: once the hero is in and the level is won, what followed him there
// neither hurts him nor moves him.
#include <string>

#include "hero/HeroFixture.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"

using namespace platform;

namespace {

class FinishHouseScenarioTest : public HeroFixture {
protected:
    void TearDown() override {
        STGameModel::immunity = false;
        HeroFixture::TearDown();
    }
    // The hero runs into the last level's finish house from a few steps before its door and stands there.
    void WinAtTheHouse() {
        LoadLevel("level-4-9");
        const GameObject* house = level->FindChild("finish");
        ASSERT_NE(house, nullptr);
        const Vec3 door = house->transform().position();
        Place(Vec2(door.x - 4, door.y + 1));
        Settle();
        held = MoveDirection::Right;
        ASSERT_TRUE(FramesUntil([&] { return State() == STPlayerState::Lock; }, 120))
            << "the house takes him";
        held = MoveDirection::None;
        ASSERT_TRUE(FramesUntil([&] { return stats->isFinish(); }, 120));
    }
    GameObject* Spawn(const char* kind, Vec2 at) {
        InstantiateOptions options;
        options.parent = level;
        options.worldPosition = Vec3(at.x, at.y, 0);
        return Instantiate(*Templates::Get(kind), options);
    }
};

TEST_F(FinishHouseScenarioTest, AfterTheWinMonstersThatFollowedTheHeroInNeitherHurtNorShoveHim) {
    WinAtTheHouse();
    const int hp = STGameModel::hp();
    const Vec2 at = Pos();
    // A beetle that walked in after him stands against him, a second one drops onto his head, and a
    // hit as a shot would send it arrives from behind.
    ASSERT_NE(Spawn("shell-beetle", at + Vec2(-0.8f, 0)), nullptr);
    ASSERT_NE(Spawn("shell-beetle", at + Vec2(0, 2.5f)), nullptr);
    Hit(40, at + Vec2(-1, 0));
    for (int i = 0; i < 240; ++i) {
        Frame();
        ASSERT_EQ(STGameModel::hp(), hp) << "frame " << i;
        ASSERT_NEAR(Pos().x, at.x, 0.05f) << "frame " << i;
    }
    EXPECT_EQ(State(), STPlayerState::Lock);
    EXPECT_TRUE(stats->isFinish());
}

} // namespace
