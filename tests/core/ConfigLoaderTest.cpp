#include "core/ConfigLoader.h"
#include "platform/util/ContentPaths.h"

#include <gtest/gtest.h>

#include "core/RemoteConfig.h"
#include "platform/asset/Assets.h"
#include "tests/core/CoreFixture.h"

using namespace platform;

namespace {
// Worlds of 10, 12 and 8 levels; the last level of the second world is a boss level.
nlohmann::json ThreeWorlds() {
    nlohmann::json worlds = nlohmann::json::array();
    const int counts[] = {10, 12, 8};
    for (int w = 0; w < 3; ++w) {
        nlohmann::json levels = nlohmann::json::array();
        for (int l = 0; l < counts[w]; ++l) {
            std::string path = std::to_string(w + 1) + "-" + std::to_string(l);
            if (w == 1 && l == 11)
                path += "-BossGolem";
            levels.push_back({{"levelName", path}, {"levelPath", path}});
        }
        worlds.push_back({{"worldName", "w" + std::to_string(w)}, {"levels", levels}});
    }
    return {{"worlds", worlds},
            {"bossLevels", {{{"bossName", "BossGolem"}, {"levelPath", "2-11-BossGolem"}}}}};
}
} // namespace

class ConfigLoaderTest : public CoreFixture {
protected:
    ConfigLoader& Loader(const nlohmann::json& doc) {
        ConfigLoader* loader = scene().CreateObject("config")->AddComponent<ConfigLoader>();
        EXPECT_TRUE(loader->LoadGameConfig(doc, "test-config.json"));
        return *loader;
    }
};

TEST_F(ConfigLoaderTest, RunningNumberCountsOverWorldsAndWrapsPastTheEnd) {
    ConfigLoader& c = Loader(ThreeWorlds());
    struct Case {
        int level, world, running;
    } cases[] = {
        {0, 0, 0},    {9, 0, 9},  {3, 1, 13}, {7, 2, 29}, // inside the list
        {0, 3, 30},   {3, 4, 43}, {0, 6, 60},             // worlds past the end count on
        {12, 1, 0},   {10, 3, 0},                         // a level outside its world
        {-1, 0, 0},   {0, -1, 0},                         // negative indices
        {0, 3000, 0},                                     // past the 1000-pass guard
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.GetFakeLevelIndex(k.level, k.world), k.running)
            << "level " << k.level << " world " << k.world;
    EXPECT_EQ(ConfigLoader::GetLevelString(0, 0, "Level "), "Tutorial");
    EXPECT_EQ(ConfigLoader::GetLevelString(1, 2, "Level "), "Level 12");

    // The world loop repeats worlds from the loop start on; the running number keeps the unlooped world.
    RemoteConfig::worldLoopBegin = 2;
    EXPECT_EQ(ConfigLoader::GetLoopedWorld(1), 1);
    EXPECT_EQ(ConfigLoader::GetLoopedWorld(2), 0);
    EXPECT_EQ(ConfigLoader::GetLoopedWorld(5), 1);
    EXPECT_EQ(c.GetLevel(ConfigLoader::GetLoopedWorld(5), 3, PlayMode::Normal)->levelPath, "2-3");
    RemoteConfig::worldLoopBegin = 0;
    EXPECT_EQ(ConfigLoader::GetLoopedWorld(5), 5) << "a loop start of 0 switches the loop off";
}

TEST_F(ConfigLoaderTest, FrontierMovesAcrossWorldsAndKeepsBestStars) {
    ConfigLoader& c = Loader(ThreeWorlds());
    EXPECT_FALSE(c.IsReplay(0, 0));

    // Through the first world: each win of the frontier advances it by one.
    for (int l = 0; l < 10; ++l)
        c.SaveMapLevel(l, 0, 2, PlayMode::Normal);
    EXPECT_EQ(c.worldLevel(), 1);
    EXPECT_EQ(c.mapLevel(), 0);
    EXPECT_EQ(c.fakeMapLevel(), 10);

    // Replaying an earlier level changes only its best stars, never lowering them.
    c.SaveMapLevel(4, 0, 1, PlayMode::Normal);
    c.SaveMapLevel(5, 0, 3, PlayMode::Normal);
    EXPECT_EQ(c.LoadPoints(0), (std::vector<int>{2, 2, 2, 2, 2, 3, 2, 2, 2, 2}));
    EXPECT_EQ(c.fakeMapLevel(), 10);

    // Boss mode stores nothing.
    c.SaveMapLevel(0, 1, 3, PlayMode::Boss);
    EXPECT_TRUE(c.LoadPoints(1).empty());

    // Past the last world the stored world keeps counting and the level path wraps to the first world.
    c.SetWorldLevel(2);
    c.SetMapLevel(7);
    c.SaveMapLevel(7, 2, 1, PlayMode::Normal);
    EXPECT_EQ(c.worldLevel(), 3);
    EXPECT_EQ(c.mapLevel(), 0);
    EXPECT_EQ(c.GetCurrentLevel(), "1-0");
    EXPECT_EQ(c.fakeMapLevel(), 30);

    // A level past the end of a stored star list pads the levels between with 0.
    c.SavePoint(2, 3, 2);
    EXPECT_EQ(c.LoadPoints(2), (std::vector<int>{0, 0, 0, 2, 0, 0, 0, 1}));
    EXPECT_EQ(store().GetString("world-point-2"), "0,0,0,2,0,0,0,1");

    // The test-level table replaces the frontier's path.
    RemoteConfig::testLevels["1-0"] = "1-0-b";
    EXPECT_EQ(c.GetCurrentLevel(), "1-0-b");
}

TEST_F(ConfigLoaderTest, LookupsOutsideTheConfigurationReturnNoneOrTheDefault) {
    ConfigLoader& c = Loader(ThreeWorlds());
    EXPECT_EQ(c.GetLevel(0, 99, PlayMode::Normal)->levelPath, "1-9") << "past the end reads the last level";
    EXPECT_EQ(c.GetLevel(4, 2, PlayMode::Normal)->levelPath, "2-2") << "a world past the count wraps";
    EXPECT_FALSE(c.GetLevel(-1, 0, PlayMode::Normal));
    EXPECT_FALSE(c.GetLevel(0, -1, PlayMode::Normal));
    EXPECT_EQ(c.GetLevel(0, 0, PlayMode::Boss)->levelName, "BossGolem");
    EXPECT_FALSE(c.GetLevel(0, 1, PlayMode::Boss));
    EXPECT_FALSE(c.GetLevel(0, -1, PlayMode::Boss));
    AssetRef fallback{"music-default"};
    EXPECT_EQ(c.GetBossMusicByMode(0, 5, fallback, PlayMode::Boss), fallback);
    EXPECT_EQ(c.GetBackgroundMusic(-3, fallback), fallback);

    // Boss levels, the next boss and the progress strip's start.
    EXPECT_EQ(c.GetNextBossLevel(0, 4), (MapInfo{1, 11}));
    EXPECT_EQ(c.GetNextBossLevel(2, 0), (MapInfo{1, 11})) << "the search wraps to the first world";
    EXPECT_EQ(c.GetBeginLevelProgress(2, 0), (MapInfo{1, 12})) << "right after the boss";
    EXPECT_EQ(c.GetBeginLevelProgress(1, 5), (MapInfo{0, 0}));
    std::vector<BossInfo> bosses = c.GetAllBoss();
    ASSERT_EQ(bosses.size(), 1u);
    EXPECT_EQ(bosses[0].bossName, "BossGolem");
    EXPECT_EQ(bosses[0].bossLevel, 21);

    struct Name {
        const char* path;
        const char* boss;
    } names[] = {
        {"World2_BossGolem_A", "BossGolem"}, {"lvl_boss", "boss"}, {"BossDragon", "BossDragon"}, {"1-3", ""}};
    for (const Name& n : names)
        EXPECT_EQ(ConfigLoader::GetBossName(n.path), n.boss) << n.path;

    // An empty world list: no level, running number 0, and the frontier cannot move.
    ConfigLoader* empty = scene().CreateObject("empty")->AddComponent<ConfigLoader>();
    EXPECT_FALSE(empty->GetLevel(0, 0, PlayMode::Normal));
    EXPECT_FALSE(empty->GetWorldByIndex(0));
    EXPECT_EQ(empty->GetFakeLevelIndex(3, 2), 0);
    EXPECT_EQ(empty->GetCurrentLevel(), "");
    EXPECT_FALSE(empty->GetNextBossLevel(0, 0));
    empty->SkipLevel(0, 0);
    EXPECT_EQ(empty->mapLevel(), 0);
}

TEST_F(ConfigLoaderTest, BadDataIsReportedWithFileAndPlaceAndKeepsDefaults) {
    LogCapture log;
    nlohmann::json doc = ThreeWorlds();
    doc["worlds"][1]["levels"][3]["showSpin"] = "yes";
    doc["m_weapons"] = {{{"weaponName", "Spear"}}};
    doc["worldz"] = 1;
    ConfigLoader& c = Loader(doc);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "test-config.json: /worlds/1/levels/3/showSpin: expected true or false"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "test-config.json: /m_weapons/0/weaponName: unknown value \"Spear\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "test-config.json: /worldz: unknown member"));
    EXPECT_EQ(c.worlds()[1].levels[3].levelPath, "2-3") << "the rest still loads";
    EXPECT_FALSE(c.worlds()[1].levels[3].showSpin);
}

TEST_F(ConfigLoaderTest, ShippedConfigurationIsCompleteAndConsistent) {
    LogCapture log;
    ConfigLoader& c = LoadShippedConfig();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warn), 0u);
    ASSERT_GE(c.worlds().size(), 2u);
    EXPECT_EQ(c.GetLevel(0, 0, PlayMode::Normal)->levelPath, "1-0");
    EXPECT_EQ(c.GetLevel(1, 0, PlayMode::Normal)->levelPath, "2-0");
    // Every weapon name has its own entry, and the default weapon skin is the Dante sword's.
    for (int w = 0; w <= int(WeaponName::KratosAxe); ++w)
        EXPECT_EQ(c.config.GetWeapon(WeaponName(w))->weaponName, WeaponName(w));
    EXPECT_EQ(c.config.GetWeaponBySkinName("w5")->weaponName, WeaponName::DanteSword);
    EXPECT_TRUE(c.config.GetSkin("5"));
    EXPECT_TRUE(c.config.GetPlayerAvatar("5"));
    // The daily-mission table has one entry per kind, in kind order.
    ASSERT_EQ(c.dailyMissionsConfig.missions.size(), size_t(DailyMissionType::KillPlinky) + 1);
    for (size_t i = 0; i < c.dailyMissionsConfig.missions.size(); ++i)
        EXPECT_EQ(int(c.dailyMissionsConfig.missions[i].missionType), int(i));
    // Boss levels of the worlds name bosses of the boss list, with avatars.
    for (const BossInfo& b : c.GetAllBoss()) {
        bool listed = false;
        for (const BossConfig& cfg : c.config.bossLevels)
            listed = listed || cfg.bossName == b.bossName;
        EXPECT_TRUE(listed) << b.bossName;
        EXPECT_FALSE(b.avatar.empty()) << b.bossName;
    }
    EXPECT_EQ(c.buttonStyleConfig.styles.size(), 3u);
    EXPECT_FALSE(c.luckySpinConfig.luckySpinInfos.empty());
    EXPECT_TRUE(c.superLuckySpinConfig.GetRewardSprite(RewardType::Skin));
}

TEST_F(ConfigLoaderTest, StartUpLoadsEachConfigurationAssetByItsAddress) {
    // The path the start-up loader takes: the packed catalogue, one JSON asset per address.
    Assets::ResetForTests();
    auto init = Assets::InitializeAsync(platform::BuildContentDir());
    Assets::Pump(1.f / 60.f);
    ASSERT_TRUE(init->Succeeded()) << init->Error();
    ConfigLoader* c = scene().CreateObject("config")->AddComponent<ConfigLoader>();
    using Reader = bool (ConfigLoader::*)(const nlohmann::json&, std::string_view);
    struct Asset {
        const AssetRef& address;
        Reader read;
    } assets[] = {{c->configAsset, &ConfigLoader::LoadGameConfig},
                  {c->buttonStyleConfigAsset, &ConfigLoader::LoadButtonStyleConfig},
                  {c->luckySpinConfigAsset, &ConfigLoader::LoadLuckySpinConfig},
                  {c->superLuckySpinConfigAsset, &ConfigLoader::LoadSuperLuckySpinConfig}};
    for (const Asset& a : assets) {
        auto op = Assets::LoadAsync<nlohmann::json>(a.address.address);
        Assets::Pump(1.f / 60.f);
        ASSERT_TRUE(op->Succeeded()) << a.address.address << ": " << op->Error();
        EXPECT_TRUE((c->*a.read)(*op->Result(), a.address.address)) << a.address.address;
    }
    EXPECT_EQ(c->GetCurrentLevel(), "1-0");
    EXPECT_EQ(c->superLuckySpinConfig.luckySpinInfos.size(), 8u);
    Assets::ResetForTests();
}
