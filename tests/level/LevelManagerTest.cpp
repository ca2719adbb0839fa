// The level loader over the packed content: which template a run asks for, the running level number, the
// fall-backs, and what a sub-scene switch releases.
#include "level/LevelManager.h"
#include "platform/util/ContentPaths.h"

#include <algorithm>

#include "core/ConfigLoader.h"
#include "core/EncryptedBundleProvider.h"
#include "core/EncryptedBundleResource.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "level/GameController.h"
#include "level/LevelRegistration.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "support/EngineFixture.h"

using namespace platform;

// Runs a LevelManager against the packed content and watches what it loads, announces and lets go.
// SetUp brings up storage, components, the bundle provider, the assets and the configuration in
// that order. Load then describes the run in MainModel and starts the loader, and the test steps
// frames until the level has arrived. The counters and the scene list are filled by event
// handlers, so they show what the rest of the game would hear.
class LevelManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Storage::SetCurrent(SqliteKvStore::OpenInMemory());
        RegisterEngineComponents();
        EncryptedBundleProvider::Register();
        RegisterLevelComponents();
        auto init = Assets::InitializeAsync(platform::BuildContentDir());
        // The asset start-up is asynchronous and needs a frame before its result can be checked.
        Step();
        ASSERT_TRUE(init->Succeeded()) << init->Error();
        ASSERT_TRUE(CreateObject("config")->AddComponent<ConfigLoader>()->LoadFromFolder(
            platform::SourceContentDir()));
        subs.push_back(GameController::levelLoadedEvent.Add([this] { ++loaded; }));
        subs.push_back(MainController::openSceneEvent.Add([this](SceneType t) { scenes.push_back(t); }));
    }
    void TearDown() override {
        // The handlers write into this fixture's members, so they go before the engine does.
        subs.clear();
        EngineFixture::TearDown();
        Storage::SetCurrent(nullptr);
    }
    // A level view's loader asked for the run's level, as the level view's first enable does.
    LevelManager& Load(int world, int level, PlayMode mode) {
        // The run is written first because the loader reads it when GameController::Init sets it
        // going. Note the argument order: level, then world.
        MainModel::InitGameInfo(level, world, mode);
        LevelManager* loader = CreateObject("level")->AddComponent<LevelManager>();
        GameController::Init();
        return *loader;
    }
    // Matches part of an address, so a test can give the level's name without knowing the rest of
    // the bundle's address.
    static bool BundleCached(const std::string& name) {
        auto cached = EncryptedBundleResource::CachedAddresses();
        return std::any_of(cached.begin(), cached.end(),
                           [&](const std::string& a) { return a.find(name) != std::string::npos; });
    }

    int loaded = 0;
    std::vector<SceneType> scenes;
    std::vector<Subscription> subs;
};

TEST_F(LevelManagerTest, TheRunPicksItsTemplateThroughTheWorldLoopAndCountsItsRunningNumber) {
    struct Case {
        const char* name;
        int loopBegin, world, level;
        PlayMode mode;
        int running;
        const char* path;
        bool stands;
    };
    // Past the last world the running number goes on counting the shipped worlds' levels round and round,
    // and the level is the one of that world in the cycle; "2-1" is given a path without a template.
    const std::vector<WorldLevelConfig>& worlds = ConfigLoader::Instance()->config.worlds;
    // Adds the sizes of all the worlds before this one, starting again at the first world when the
    // list runs out, and then the level. The last case below shows the sum: 11 for world 1, level
    // 1 is 10 levels in world 0 plus 1.
    auto runningOf = [&](int world, int level) {
        int running = level;
        for (int w = 0; w < world; ++w)
            running += int(worlds[size_t(w) % worlds.size()].levels.size());
        return running;
    };
    // Kept as a string of its own because the table below stores a bare pointer to its characters.
    const std::string beyond = worlds[4 % worlds.size()].levels[0].levelPath;
    // In the looped case the path goes back to "1-0" while the running number keeps growing. Boss
    // mode has its own number, 1, whatever the world.
    const Case cases[] = {
        {"first level", -1, 0, 0, PlayMode::Normal, 0, "1-0", true},
        {"looped world", 6, 12, 0, PlayMode::Normal, runningOf(12, 0), "1-0", true},
        {"loop off", 0, 4, 0, PlayMode::Normal, runningOf(4, 0), beyond.c_str(), true},
        {"boss mode", 6, 12, 0, PlayMode::Boss, 1, "1-9-BossGoldhorn", true},
        {"no template", 0, 1, 1, PlayMode::Normal, 11, "2-1-missing", false},
    };
    // Changed in the loaded configuration only; world 1, level 1 is asked for by the last case
    // alone.
    ConfigLoader::Instance()->config.worlds[1].levels[1].levelPath = "2-1-missing";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteConfig::worldLoopBegin = c.loopBegin;
        // Cleared before each load, or the previous turn's level and its closing scene switch
        // would be counted in this one.
        loaded = 0;
        scenes.clear();
        LevelManager& loader = Load(c.world, c.level, c.mode);
        // Six frames cover the loader's two waits and the arrival of the level.
        Step(6);
        EXPECT_EQ(MainModel::levelResult->fakeLevelIndex, c.running);
        EXPECT_EQ(MainModel::gameInfo->levelPath, c.path);
        EXPECT_EQ(loaded, c.stands ? 1 : 0);
        EXPECT_EQ(loader.level() != nullptr, c.stands);
        EXPECT_EQ(scenes, c.stands ? std::vector<SceneType>{} : std::vector<SceneType>{SceneType::Home})
            << "a level that cannot be had sends the player home";
        MainController::OpenScene(SceneType::Home); // leave, releasing what was loaded
        Destroy(&loader.gameObject());
        Step();
    }
}

TEST_F(LevelManagerTest, LeavingReleasesTheLevelAndDropsItsBundle) {
    LevelManager& loader = Load(0, 0, PlayMode::Normal);
    Step(6);
    ASSERT_NE(loader.level(), nullptr);
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    Ref<GameObject> level = loader.level();
    EXPECT_TRUE(BundleCached("level-1-0"));
    // The switch is to the game scene itself, so even playing on from one level into another lets
    // the old one go.
    MainController::OpenScene(SceneType::Game);
    Step();
    EXPECT_FALSE(level);
    EXPECT_FALSE(BundleCached("level-1-0")) << "the next play of the level loads its bundle afresh";
}

TEST_F(LevelManagerTest, ASwitchWhileTheLevelIsOnItsWayReleasesItWhenItArrives) {
    LevelManager& loader = Load(0, 0, PlayMode::Normal);
    Step(2); // the two waits are over: the request is in flight
    MainController::OpenScene(SceneType::Home);
    // Gives the request time to finish after the switch, so the checks below are made on a level
    // that did arrive.
    Step(6);
    EXPECT_EQ(loaded, 0) << "the level never announces itself into a view that is going";
    EXPECT_EQ(loader.level(), nullptr);
    EXPECT_EQ(Scene::Get().Find("level/level-1-0"), nullptr);
    EXPECT_FALSE(BundleCached("level-1-0"));
}
