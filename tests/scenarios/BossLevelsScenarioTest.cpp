// The boss levels as the boss collection opens them: the real game scene in Boss mode, the level with its
// boss, and the boss bar showing that boss's face and collecting it; the Warrior's level plays its rage
// cutscene.
#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bosses/STBossKratos.h"
#include "bosses/STObjectBoss.h"
#include "hero/STGameModel.h"
#include "level/DamageDealerInfo.h"
#include "level/GamePlayScene.h"
#include "level/InputController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/message/Message.h"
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

class WarriorCutsceneScenarioTest : public GameSceneFixture {
protected:
    void Strike(STObjectBoss& boss, float share) {
        auto blow = std::make_shared<DamageDealerInfo>();
        blow->damage = int(boss.maxHP * share);
        blow->attacker = &Level()->Find("hero")->transform();
        SendMessage(boss.gameObject(), "OnHit", std::any(blow));
    }
    bool Running(const STBossKratos& boss) const {
        return boss.currentState() == STBossKratos::BodyState::Move;
    }
};

// Once the fight has started, the Warrior's first blow in its first phase fires the level's rage key: the
// boss stops where it stands, the rage cutscene plays, and its closing transition sends the boss into the
// sweep combo. The cutscene plays once; a later first-phase blow still halts the boss, which runs again after
// its usual idle.
TEST_F(WarriorCutsceneScenarioTest, TheFirstBlowPlaysTheRageCutsceneWhoseEndSendsTheBossIntoACombo) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    MainModel::InitGameInfo(7, 0, PlayMode::Boss);
    ASSERT_NO_FATAL_FAILURE(OpenGameScene());
    ASSERT_TRUE(RunUntil([&] { return Level() && Scene::Get().FindObjectOfType<STBossKratos>(); }, 600));
    STBossKratos& boss = *Scene::Get().FindObjectOfType<STBossKratos>();
    ASSERT_FALSE(boss.m_startSecondPhaseKey.empty()) << "the level wires the boss to its cutscene";
    std::vector<std::string> keys;
    std::set<std::string> anims;
    Subscription heard = GameController::triggerEvent.Add(
        [&](const std::string& key, bool, const GameController::ObjectRef&) { keys.push_back(key); });
    auto watch = [&](const std::function<bool()>& done, int frames) {
        return RunUntil(
            [&] {
                if (boss.skeleton && boss.skeleton->IsValid())
                    anims.insert(std::string(boss.skeleton->CurrentAnimationName(0)));
                return done();
            },
            frames);
    };
    STGameModel::immunity = true;
    int appeared = 0;
    Subscription announced = GameController::bossAppearEvent.Add([&] { ++appeared; });
    ASSERT_TRUE(RunUntil(
        [&] {
            InputController::rightAction.Raise();
            return appeared > 0;
        },
        60 * 12))
        << "the hero walks in and the boss makes its entrance";
    // A blow during the entrance halts nothing, and the entrance still ends in the fight.
    Strike(boss, 0.05f);
    EXPECT_TRUE(keys.empty());
    ASSERT_TRUE(RunUntil([&] { return boss.bossStarted(); }, 60 * 10)) << "the fight starts";
    ASSERT_TRUE(watch([&] { return Running(boss); }, 60 * 2));

    Strike(boss, 0.05f);
    EXPECT_TRUE(boss.isFirstPhase());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), boss.m_startSecondPhaseKey), 1);
    EXPECT_FALSE(Running(boss)) << "the blow halts the boss";
    ASSERT_TRUE(RunUntil([&] { return MainModel::inCutscene; }, 10)) << "the rage cutscene begins";
    anims.clear();
    ASSERT_TRUE(watch([&] { return !MainModel::inCutscene; }, 60 * 8)) << "the cutscene ends";
    ASSERT_GE(boss.m_attackAnims.size(), 4u);
    EXPECT_TRUE(watch([&] { return anims.count(boss.m_attackAnims[3]) > 0; }, 60 * 2))
        << "the closing transition starts the sweep combo";

    ASSERT_TRUE(watch([&] { return Running(boss); }, 60 * 12));
    Strike(boss, 0.05f);
    ASSERT_TRUE(boss.isFirstPhase());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), boss.m_startSecondPhaseKey), 2);
    EXPECT_FALSE(Running(boss));
    bool replayed = false;
    EXPECT_TRUE(watch(
        [&] {
            replayed = replayed || MainModel::inCutscene;
            return Running(boss);
        },
        60 * 4))
        << "the boss runs again without a cutscene to resume it";
    EXPECT_FALSE(replayed) << "the rage cutscene plays once";
    STGameModel::immunity = false;
}
