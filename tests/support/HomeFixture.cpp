/*
 * Starts the loading screen with remote values edited so that the home view opens first, then
 * records each scene that reports ready. SetUp reads calendarOver, adFill and adLatency, so they
 * must be set before it runs, and WaitForHome relies on its subscription.
 */
#include "support/HomeFixture.h"

#include <fstream>
#include <string>
#include <unistd.h>

#include "core/MainController.h"
#include "platform/sdk/Sdk.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/util/ContentPaths.h"

using namespace platform;
namespace fs = std::filesystem;

void HomeFixture::SetUp() {
    EngineFixture::SetUp();
    Storage::SetCurrent(SqliteKvStore::OpenInMemory());
    if (calendarOver)
        Storage::Current().SetInt("daily-rewards-count", 6); // no daily reward opens over the home view
    // Remote values that open the home view first.
    dir = fs::temp_directory_path() / ("emberfall-home-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ifstream in(fs::path(SourceContentDir()) / "remote" / "remote-config.json");
    std::string remote((std::istreambuf_iterator<char>(in)), {});
    const std::string key = "\"FORCE_PLAY_BEGIN\": true";
    // If the shipped text changes its spelling, the test stops here instead of running with the
    // wrong first view.
    ASSERT_NE(remote.find(key), std::string::npos);
    remote.replace(remote.find(key), key.size(), "\"FORCE_PLAY_BEGIN\": false");
    std::ofstream(dir / "remote.json") << remote;
    SdkSettings settings;
    settings.ads.fill = adFill;
    if (adLatency)
        settings.ads.latency = *adLatency;
    settings.remoteFile = (dir / "remote.json").string();
    settings.remoteLatency = 0;
    RegisterExtras();
    ASSERT_NO_FATAL_FAILURE(StartLoadingScreen(settings));
    readySub = MainController::readySceneEvent.Add([this](SceneType t) { ready.push_back(t); });
}

void HomeFixture::TearDown() {
    // The handler captures this, so it is disconnected before anything is torn down.
    readySub.Disconnect();
    EngineFixture::TearDown();
    Sdk::Configure(SdkSettings{});
    Storage::SetCurrent(nullptr);
    fs::remove_all(dir);
}

void HomeFixture::WaitForHome() {
    // Gives up after 240 frames, four seconds of game time; the assertions below then report it.
    for (int i = 0; i < 240 && (ready.empty() || ready.back() != SceneType::Home); ++i)
        Step();
    ASSERT_FALSE(ready.empty());
    ASSERT_EQ(ready.back(), SceneType::Home);
    Step(2);
}
