#include "core/LoadingScene.h"

#include <vector>

#include "core/GameAssetManager.h"
#include "core/RemoteConfig.h"
#include "core/SystemController.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "core/CoreFixture.h"

using namespace platform;

// The loading screen alone: the asset loader's completion is raised by the test at a chosen time.
class LoadingSceneTest : public CoreFixture {
protected:
    LoadingScene* loading = nullptr;
    std::vector<std::pair<std::string, int64_t>> starts;
    std::vector<Subscription> subs;

    void SetUp() override {
        CoreFixture::SetUp();
        TweenSystem::Install();
        Subscribe();
    }
    // Hub resets clear the events, so this runs again after one.
    void Subscribe() {
        subs.clear();
        auto record = [this](const char* name) {
            return [this, name] { starts.emplace_back(name, Time::frameCount()); };
        };
        subs.push_back(SystemController::initAppOpenEvent.Add(record("appOpen")));
        subs.push_back(SystemController::initBundleEvent.Add(record("bundle")));
        subs.push_back(SystemController::initAnalyticsEvent.Add(record("analytics")));
        subs.push_back(SystemController::initAttributionEvent.Add(record("attribution")));
        subs.push_back(SystemController::initAdsEvent.Add(record("ads")));
    }
    void TearDown() override {
        subs.clear();
        CoreFixture::TearDown();
    }
    void Open() { loading = CreateObject("loading")->AddComponent<LoadingScene>(); }
    // Runs until the given scaled time (60 frames a second).
    void RunUntil(double seconds) {
        while (Time::time() + 1e-6 < seconds) Step();
    }
};

TEST_F(LoadingSceneTest, ServicesStartOnePerFrameInTheirOrder) {
    RemoteConfig::showAppOpen = true;
    Open();
    Step(10);
    std::vector<std::string> order;
    for (auto& [name, frame] : starts) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"appOpen", "bundle", "analytics", "attribution", "ads"}));
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i].second, starts[i - 1].second + 1);

    // Without the app-open switch its step raises nothing but still takes its frame.
    Engine::ResetForTests();
    Subscribe();
    starts.clear();
    RemoteConfig::showAppOpen = false;
    Open();
    Step(10);
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_EQ(starts[0].first, "bundle");
    EXPECT_EQ(starts[0].second, 2) << "the bundle step still comes second";
}

TEST_F(LoadingSceneTest, TheBarRunsItsPhasesAndFinishesFromWhereItStands) {
    Open();
    RunUntil(1.5);
    EXPECT_NEAR(loading->Progress(), 0.85f * 0.5f, 0.02f) << "0 to 0.85 in 3 s";
    GameAssetManager::completeEvent.Raise();
    // Completion does not activate anything by itself; the bar first runs to 1 in 0.1 s.
    RunUntil(1.65);
    EXPECT_FLOAT_EQ(loading->Progress(), 1.f);

    // Past the first phase the bar creeps on towards 1 over 15 s, and waits there.
    Engine::ResetForTests();
    Open();
    RunUntil(10.5);
    EXPECT_NEAR(loading->Progress(), 0.85f + 0.15f * (7.5f / 15.f), 0.02f);
    RunUntil(20);
    EXPECT_FLOAT_EQ(loading->Progress(), 1.f);
    EXPECT_FALSE(loading->ResourceComplete());
}
