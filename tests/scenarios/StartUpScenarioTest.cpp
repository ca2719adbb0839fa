// The game's own start-up on the shipped content: loading screen, services, configuration, the game scene
// and its first sub-scene; and what happens when a piece of it is missing.
#include "platform/util/ContentPaths.h"
#include <gtest/gtest.h>

#include "GameRegistration.h"
#include "core/ConfigLoader.h"
#include "core/GameAssetManager.h"
#include "core/GameSceneManager.h"
#include "core/LoadingScene.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "platform/app/EngineRegistration.h"
#include "platform/app/RunnerOptions.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/camera/Camera.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

using namespace platform;

// Boots the shipped content on an in-memory store, shows the loading scene and steps the engine
// until the main controller announces a view. The set-up prepares storage, component registration
// and the asset catalogue, and each test then opens the loading screen itself, so it can alter the
// loaded scene first. Announced scene types collect in one list, which the tests use both as the
// signal to stop stepping and as the record they check. The tests cover a normal start with a
// switch to the home view, a configuration that cannot be found, and a home view without a
// template.
class StartUpScenarioTest : public EngineFixture {
protected:
    // Announcements in order of arrival; a test that switches views again must either clear this
    // or wait for a larger size.
    std::vector<SceneType> ready;
    Subscription readySub;

    void SetUp() override {
        EngineFixture::SetUp();
        Storage::SetCurrent(SqliteKvStore::OpenInMemory());
        RegisterEngineComponents();
        RegisterGameComponents();
        auto init = Assets::InitializeAsync(platform::BuildContentDir());
        Step();
        ASSERT_TRUE(init->Succeeded());
    }
    // The handler captures this fixture, so it is disconnected before anything is torn down. The
    // store is removed last and stays current while the engine shuts down.
    void TearDown() override {
        readySub.Disconnect();
        EngineFixture::TearDown();
        Storage::SetCurrent(nullptr);
    }
    // Shows the loading screen as the runner does; `edit` may change the loaded scene before it is shown.
    void OpenLoadingScreen(const std::function<void(GameObject&)>& edit = nullptr) {
        // Loading and showing are separate steps here: the scene's root can be edited after the
        // load and before Activate.
        auto scene = TemplateAssets::LoadSceneAsync("loading", false);
        Step();
        ASSERT_TRUE(scene->Succeeded());
        if (edit)
            edit(*scene->Result()->root);
        ASSERT_TRUE(scene->Activate());
        readySub = MainController::readySceneEvent.Add([this](SceneType t) { ready.push_back(t); });
    }
};

TEST_F(StartUpScenarioTest, LoadingScreenLeadsToTheFirstSubSceneAndKeepsTheServices) {
    OpenLoadingScreen();
    ASSERT_NE(scene().FindObjectOfType<LoadingScene>(), nullptr);
    // Gives start-up at most 120 steps but stops at the first announcement, so the size check
    // below also catches a second one raised in the same step.
    for (int i = 0; i < 120 && ready.empty(); ++i)
        Step();
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0], RemoteConfig::forcePlayBegin ? SceneType::Game : SceneType::Home);
    EXPECT_EQ(scene().FindObjectOfType<LoadingScene>(), nullptr) << "the loading screen is gone";
    EXPECT_NE(ConfigLoader::Instance(), nullptr) << "the configuration survives the scene change";
    EXPECT_NE(GameAssetManager::api.Get(), nullptr);
    EXPECT_FALSE(ConfigLoader::Instance()->GetCurrentLevel().empty());
    // References between the scene file's root objects point at the live copies.
    auto* manager = scene().FindObjectOfType<GameSceneManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(scene().Find("ui-camera"), nullptr);
    EXPECT_EQ(manager->m_uiCamera.Get(), scene().Find("ui-camera")->GetComponent<Camera>());

    // Home and back: each switch announces its view once it stands.
    MainController::OpenScene(SceneType::Home);
    // The list still holds the start-up entry, so the switch is complete at size two and its view
    // is at index 1.
    for (int i = 0; i < 30 && ready.size() < 2; ++i)
        Step();
    ASSERT_EQ(ready.size(), 2u);
    EXPECT_EQ(ready[1], SceneType::Home);
    EXPECT_EQ(MainModel::currentSceneType, SceneType::Home);
}

TEST_F(StartUpScenarioTest, AMissingMainConfigurationStaysOnTheLoadingScreenWithAMessage) {
    // Capturing starts before the scene is loaded, so errors logged during start-up are included.
    LogCapture log;
    // Templates are live data: the copy shown takes the configuration address written here.
    OpenLoadingScreen([](GameObject& root) {
        root.Find("systems")->GetComponent<ConfigLoader>()->configAsset.address = "no-such-config";
    });
    // Runs the full 120 steps, the same budget a successful start gets, because the point is that
    // no announcement comes.
    Step(120);
    EXPECT_TRUE(ready.empty());
    auto* loading = scene().FindObjectOfType<LoadingScene>();
    ASSERT_NE(loading, nullptr) << "the game scene never replaced the loading screen";
    EXPECT_TRUE(loading->m_errorText->gameObject().activeSelf());
    EXPECT_NE(loading->m_errorText->text.find("configuration"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no-such-config"));
}

TEST_F(StartUpScenarioTest, ASubSceneWithoutATemplateFallsBackToTheOtherOne) {
    OpenLoadingScreen();
    for (int i = 0; i < 120 && ready.empty(); ++i)
        Step();
    ASSERT_FALSE(ready.empty());
    auto* manager = scene().FindObjectOfType<GameSceneManager>();
    ASSERT_NE(manager, nullptr);
    // Emptied only once the first view is up, so the start itself runs with the shipped address
    // and just the next switch meets the gap.
    manager->m_home.address.clear();
    LogCapture log;
    // Drops the start-up entry, so index 0 below is the answer to the home request.
    ready.clear();
    MainController::OpenScene(SceneType::Home);
    for (int i = 0; i < 30 && ready.empty(); ++i)
        Step();
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0], SceneType::Game);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No template is set for the home view"));
}
