// The boss levels as the boss collection opens them: the real game scene in Boss mode, the level with its
// boss, and the boss bar showing that boss's face and collecting it.
#include "bosses/STObjectBoss.h"
#include "level/GamePlayScene.h"
#include "platform/ui/Image.h"
#include "support/GameSceneFixture.h"

using namespace platform;

namespace {
struct BossLevel {
    int index;          // in the configuration's boss list
    const char* boss;   // the boss's name there, and its avatar's
    const char* object; // the boss's object in the level
};
} // namespace

class BossLevelsScenarioTest : public GameSceneFixture, public ::testing::WithParamInterface<BossLevel> {};

TEST_P(BossLevelsScenarioTest, TheLevelOpensInBossModeWithItsBossOnTheBar) {
    const BossLevel& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartGame());
    MainModel::InitGameInfo(c.index, 0, PlayMode::Boss);
    ASSERT_NO_FATAL_FAILURE(OpenGameScene());
    ASSERT_TRUE(RunUntil([&] { return Level() && Scene::Get().FindObjectOfType<GamePlayScene>(); }, 600));
    ASSERT_TRUE(RunUntil([&] { return Scene::Get().FindObjectOfType<STObjectBoss>() != nullptr; }, 120));
    const STObjectBoss* boss = Scene::Get().FindObjectOfType<STObjectBoss>();
    EXPECT_EQ(boss->gameObject().name(), c.object);
    EXPECT_FALSE(boss->deadKeyTrigger.empty()) << "its death brings the finish out";
    Step(30, 1.f / 60);
    GamePlayScene* hud = Scene::Get().FindObjectOfType<GamePlayScene>();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->m_bossTarget);
    EXPECT_EQ(hud->m_bossTarget->sprite.address, std::string("ui/boss-avatars/") + c.boss);
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossLevelsScenarioTest,
                         ::testing::Values(BossLevel{0, "BossGoldhorn", "boss-goldhorn"},
                                           BossLevel{1, "BossScarecrow", "boss-scarecrow"},
                                           BossLevel{2, "BossBoneLord", "boss-bone-lord"},
                                           BossLevel{3, "BossGiantGolem", "boss-giant-golem"},
                                           BossLevel{4, "BossJungleGuardian", "boss-jungle-guardian"},
                                           BossLevel{5, "BossSoulKeeper", "boss-soul-keeper"},
                                           BossLevel{6, "BossStick", "boss-stick"},
                                           BossLevel{7, "BossKratos", "boss-kratos"}),
                         [](const ::testing::TestParamInfo<BossLevel>& info) {
                             return std::string(info.param.boss);
                         });
