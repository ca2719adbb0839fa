// Two launches on one store file: everything the core keeps in the store reads back exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/DailyMissionsManager.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/PlayerPrefController.h"
#include "core/RemoteConfig.h"
#include "core/SystemController.h"
#include "platform/random/Random.h"
#include "tests/core/CoreFixture.h"
#include "tests/core/FakeRemoteConfigService.h"

using namespace platform;

namespace {
// Everything a launch can observe of the stored state, as one comparable record.
struct Snapshot {
    std::string skin, weapon, skinToCollect;
    std::vector<std::string> skins, weapons, upgrades, equipped, bosses;
    std::string newBoss;
    int coin, heart, crystal, star, comboAds;
    bool keepComboIntroduced;
    int mapLevel, worldLevel;
    // The points of worlds 0 and 1, the two worlds the session plays.
    std::vector<int> points0, points1;
    std::vector<PlayMode> played, introduced;
    std::vector<int> soldOut;
    std::vector<std::string> checkpoints, stars, cutscenes;
    int upgradeAds, heartItemAds, comboHeroAds;
    int levelShowInterstitial, worldLoopBegin;
    bool forcePlayBegin, showAppOpen;
    std::vector<std::string> rateUs;
    // The interval table is compared through one sample, the time it gives for level 30.
    int intervalAt30;
    std::vector<std::tuple<int, int, bool, bool>> missions; // type, progress, completed, claimed
    std::string lastRoll;
    // The defaulted comparison covers each member, so a new field takes part at once. The plain
    // numbers and flags have no initial value, so Take must fill every one or the comparison reads
    // indeterminate values.
    bool operator==(const Snapshot&) const = default;
};

// Gathers the record from the statics in memory and from getters for stored values. It needs a
// finished Launch, since the ConfigLoader instance and the mission of each slot are dereferenced
// directly.
Snapshot Take() {
    Snapshot s;
    s.skin = MainModel::currentSkin;
    s.weapon = MainModel::currentWeapon;
    s.skinToCollect = MainModel::availableSkinToUnlock;
    s.skins = MainModel::unlockedSkins;
    s.weapons = MainModel::unlockedWeapons;
    s.upgrades = MainModel::unlockedUpgrades;
    s.equipped = MainModel::equipedWeapons;
    s.bosses = MainModel::bossCollection;
    s.newBoss = MainModel::newBossUnlock;
    s.coin = MainModel::totalCoin;
    s.heart = MainModel::totalHeart;
    s.crystal = MainModel::totalCrystal;
    s.star = MainModel::totalStar;
    s.comboAds = MainModel::availableComboAdsWatched;
    s.keepComboIntroduced = MainModel::buttonKeepSkinIntroduced;
    ConfigLoader& c = *ConfigLoader::Instance();
    s.mapLevel = c.mapLevel();
    s.worldLevel = c.worldLevel();
    s.points0 = c.LoadPoints(0);
    s.points1 = c.LoadPoints(1);
    s.played = c.LoadPlayedModes();
    s.introduced = c.LoadIntroducedModes();
    s.soldOut = PlayerPrefController::GetSoldOutHeartList();
    s.checkpoints = PlayerPrefController::GetCheckpointReward();
    s.stars = PlayerPrefController::GetCollectedStars("4/1");
    s.cutscenes = PlayerPrefController::GetAllPlayedCutscene();
    s.upgradeAds = PlayerPrefController::GetAdsWatchedUnlockUpgrade(2);
    s.heartItemAds = PlayerPrefController::GetAdsWatchedHeartItem(1);
    s.comboHeroAds = PlayerPrefController::GetAdsWatchedKeepCombo("6");
    s.levelShowInterstitial = RemoteConfig::levelShowInterstitial;
    s.worldLoopBegin = RemoteConfig::worldLoopBegin;
    s.forcePlayBegin = RemoteConfig::forcePlayBegin;
    s.showAppOpen = RemoteConfig::showAppOpen;
    s.rateUs = RemoteConfig::levelsShowRateUs;
    s.intervalAt30 = RemoteConfig::interstitialTimes.GetTime(30);
    for (int slot = 0; slot < DailyMissionsManager::SLOT_COUNT; ++slot) {
        const DailyMission* m = DailyMissionsManager::GetMission(slot);
        s.missions.emplace_back(int(m->type), m->progress, m->completed, m->claimed);
    }
    // The stored roll time is compared too, so a relaunch that rolled new missions at a later time
    // would show up as a difference.
    s.lastRoll = Storage::Current().GetString("last-launch-time");
    return s;
}
} // namespace

class ProfilePersistenceTest : public CoreFixture {
protected:
    std::filesystem::path file;
    // Held by the fixture, so the same service object, with its server values and availability,
    // outlives the reset in Quit.
    std::shared_ptr<FakeRemoteConfigService> remote = std::make_shared<FakeRemoteConfigService>();

    void SetUp() override {
        CoreFixture::SetUp();
        // The process id keeps parallel test processes apart, and the random part separates
        // fixtures within one process.
        file = std::filesystem::temp_directory_path() /
               ("emberfall-profile-" + std::to_string(getpid()) + "-" + std::to_string(std::rand()) + ".db");
        // A faked clock and a fixed seed make a run repeatable, whatever the real time is.
        WallClock::SetFake(1709251200, 3600);
        Random::Seed(11);
    }
    void TearDown() override {
        CoreFixture::TearDown();
        std::error_code ignored;
        // SQLite can leave -wal and -shm files beside the database. Passing the error code keeps a
        // missing one from throwing.
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(file.string() + suffix, ignored);
    }

    // What the loading screen does: open the store, create the kept components, load and write back the
    // profile, start the services.
    void Launch() {
        // The store comes first because the loads below read from the current store.
        Storage::SetCurrent(SqliteKvStore::Open(file));
        LoadShippedConfig();
        // The service is set before the component exists. Creating the component applies the
        // cached values, and InitAnalytics then starts the fetch that may override them.
        RemoteConfig::SetService(remote);
        scene().CreateObject("remote")->AddComponent<RemoteConfig>();
        MainController::LoadConfig();
        SystemController::InitAnalytics();
    }
    // The application quits: the profile is written, the store closed, every static back to its start.
    void Quit() {
        // Saving has to come before the reset, which puts the statics back to their starting
        // values and would otherwise lose the session.
        MainModel::SaveAllInfo();
        Engine::ResetForTests();
        // With no current store left, the next Launch has to open the file again and take its
        // values from there.
        Storage::SetCurrent(nullptr);
    }
};

TEST_F(ProfilePersistenceTest, EverythingStoredSurvivesTwoRelaunchesExactly) {
    // The numbers differ from the compiled-in ones, for example 6 against 1 for
    // SHOW_INTER_AT_LEVEL, so a value lost from the cache cannot pass for a kept one.
    remote->server = {{"SHOW_INTER_AT_LEVEL", 6},
                      {"WORLD_LOOP_BEGIN", 2},
                      {"SHOW_APP_OPEN", true},
                      {"FORCE_PLAY_BEGIN", false},
                      {"LEVELS_SHOW_RATE_US", "4, 9"},
                      {"TIME_DELAY_SHOW_INTER", R"({"data":[{"level_start":0,"level_end":99,"time":75}]})"}};
    Launch();
    EXPECT_EQ(MainModel::totalHeart, 3) << "a fresh profile";
    EXPECT_TRUE(store().HasKey("introduced-button-keep-combo")) << "written back at once";

    // A session of play touching every stored part of the core.
    MainController::UpdateCoin(1200);
    MainController::UpdateCoin(-200);
    MainController::UpdateHeart(2);
    MainController::BonusCrystal(15);
    MainModel::UpdateTotalStar(7);
    MainModel::BuySkin("6");
    MainController::SelectSkin("6");
    MainModel::BuyWeapon("w3");
    MainController::SelectWeapon("w3");
    MainController::EquipWeapon(WeaponName::BattleAxe);
    MainModel::BuyUpgrade("MAGNET");
    MainModel::BuyUpgrade("HEALTH");
    MainModel::UpdateBossCollection("BossGoldhorn");
    MainModel::SetAvailableSkinToCollect("7");
    MainModel::SetAdsWatchedToCollectCombo(2);
    MainModel::IntroduceButtonKeepSkin();
    ConfigLoader& c = *ConfigLoader::Instance();
    // Finishing levels 0 to 9 with 0, 1, 2, 3, 0 and so on as stars completes world 0 and moves
    // the frontier to world 1. Saving level 0 there then moves it to level 1, as checked below.
    for (int level = 0; level < 10; ++level)
        c.SaveMapLevel(level, 0, level % 4, PlayMode::Normal);
    c.SaveMapLevel(0, 1, 2, PlayMode::Normal);
    c.SavePlayedModes(PlayMode::Boss, true);
    MainController::IntroduceNewMode(PlayMode::Boss, false);
    // The negative entry makes sure that a sign survives being stored and read back.
    PlayerPrefController::SetSoldOutHeartList({-1, 2});
    PlayerPrefController::SetCheckpointReward("4/1");
    // SaveCollectedStars takes no level, so the run has to be set first. Level 4 of world 1 is
    // what Take later asks for as "4/1".
    MainModel::InitGameInfo(4, 1, PlayMode::Normal);
    MainModel::SaveCollectedStars("0,2,");
    PlayerPrefController::SaveAllPlayedCutscene("intro");
    // The keys in these three calls, upgrade 2, heart item 1 and combo 6, must match those Take
    // reads, or the counts would go unchecked.
    PlayerPrefController::SetAdsWatchedUnlockUpgrade(2, 3);
    PlayerPrefController::SetAdsWatchedHeartItem(1, 1);
    PlayerPrefController::SetAdsWatchedKeepCombo("6", 2);
    // One claim, one finished level and two stars are reported before the record is taken, so
    // their effect on the missions has to survive as well.
    DailyMissionsManager::OnMissionClaimed(0);
    DailyMissionsManager::OnLevelComplete();
    DailyMissionsManager::OnStarCollect(2);
    const Snapshot first = Take();

    EXPECT_EQ(first.coin, 1000);
    EXPECT_EQ(first.equipped, (std::vector<std::string>{"Dante Sword", "BattleAxe"}));
    EXPECT_EQ(first.worldLevel, 1);
    EXPECT_EQ(first.mapLevel, 1);
    EXPECT_EQ(first.levelShowInterstitial, 6);
    EXPECT_EQ(first.rateUs, (std::vector<std::string>{"4", "9"}));
    // Level 30 lies in the server's only row, 0 to 99, which gives 75.
    EXPECT_EQ(first.intervalAt30, 75);
    // The saved text ends in a comma, and the reader keeps empty pieces, so two empty entries
    // follow the 0 and the 2.
    EXPECT_EQ(first.stars, (std::vector<std::string>{"0", "2", "", ""}));

    // Two more launches, an hour apart, without the server: each reads back exactly what was kept.
    remote->available = false;
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        Quit();
        // The clock moves while the application is closed, so the next launch sees a later time
        // than the one stored.
        WallClock::Advance(3600);
        Launch();
        // Both launches are compared with the first record and not with each other, so a change
        // that builds up over launches is caught too.
        EXPECT_EQ(Take(), first);
    }
}
