// The game with its desktop services, headless, and what they leave in the data folder: the analytics file
// of each run, the events of a run that plays into the first level and leaves it, and the no-ads notice of a
// rewarded video asked for when the ad network fills nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRegistration.h"
#include "core/MainModel.h"
#include "level/GameController.h"
#include "meta/PopupLevelComplete.h"
#include "meta/PopupManager.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/sdk/Sdk.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/util/ContentPaths.h"
#include "support/EngineFixture.h"
#include "support/UiFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace platform;

namespace {
fs::path TempDir(const std::string& name) {
    fs::path d =
        fs::temp_directory_path() / ("emberfall-services-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}
int RunGame(const std::string& args) {
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + EMBERFALL_BINARY +
                      " --headless " + args + " > /dev/null 2>&1";
    return std::system(cmd.c_str());
}
void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p) << text;
}
json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return json::parse(s.str(), nullptr, false);
}
// The newest event file of the data folder, one object a line.
std::vector<json> Events(const fs::path& data) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(data / "events"))
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<json> lines;
    if (files.empty())
        return lines;
    std::ifstream in(files.back());
    for (std::string line; std::getline(in, line);)
        lines.push_back(json::parse(line));
    return lines;
}
// The events of one service in the order of the file, with their parameters, from the first "LOADING_START".
struct Expected {
    const char* event;
    json analytics, attribution; // parameters as each service receives them
};
void ExpectInOrder(const std::vector<json>& events, const std::vector<Expected>& order) {
    for (const char* service : {"analytics", "attribution"}) {
        SCOPED_TRACE(service);
        size_t at = 0;
        int64_t lastFrame = -1;
        for (const json& e : events) {
            if (at == order.size() || e["service"] != service || e["event"] != order[at].event)
                continue;
            EXPECT_EQ(e["params"],
                      std::string(service) == "analytics" ? order[at].analytics : order[at].attribution)
                << e.dump();
            EXPECT_GT(e["frame"].get<int64_t>(), lastFrame) << "one event of a queue a frame";
            lastFrame = e["frame"].get<int64_t>();
            ++at;
        }
        EXPECT_EQ(at, order.size()) << "stopped before " << (at < order.size() ? order[at].event : "");
    }
}
const std::vector<Expected> INTO_THE_FIRST_LEVEL = {
    {"LOADING_START", json::object(), json::object()},
    {"LOADING_FINISH", json::object(), json::object()},
    {"INGAME_ACTION", {{"ingame_action", "0_0"}}, {{"ingame_action", "0_0"}}},
    {"LEVEL_START", {{"game_level", 0}}, {{"game_level", "0"}}},
};
} // namespace

TEST(ServicesScenarioTest, EachRunWritesItsOwnAnalyticsFileFromLoadingIntoTheLevel) {
    fs::path dir = TempDir("runs");
    for (const char* fill : {"1", "0"})
        ASSERT_EQ(RunGame(std::string("--frames 150 --ads-fill ") + fill + " --data-dir " +
                          (dir / "data").string()),
                  0);
    EXPECT_TRUE(fs::exists(dir / "data" / "events" / "events-000001.jsonl"));
    ASSERT_TRUE(fs::exists(dir / "data" / "events" / "events-000002.jsonl"));
    ExpectInOrder(Events(dir / "data"), INTO_THE_FIRST_LEVEL);
}

// The game started in-process from its loading screen, with the desktop services writing into a data folder.
class ServicesInProcessScenarioTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir = TempDir("in-process");
        Storage::SetCurrent(SqliteKvStore::OpenInMemory());
        SdkSettings settings;
        settings.dataDir = dir;
        settings.ads.latency = 0.2;
        Sdk::Configure(settings);
        RegisterEngineComponents();
        RegisterGameComponents();
        auto init = Assets::InitializeAsync(platform::BuildContentDir());
        Step();
        ASSERT_TRUE(init->Succeeded());
        auto loading = TemplateAssets::LoadSceneAsync("loading", true);
        Step();
        ASSERT_TRUE(loading->Succeeded());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Storage::SetCurrent(nullptr);
        fs::remove_all(dir);
    }
    template <class Pred> bool RunUntil(Pred done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            Step();
        return done();
    }
    fs::path dir;
};

TEST_F(ServicesInProcessScenarioTest, PlayingIntoTheFirstLevelAndLeavingItWritesTheAnalyticsInOrder) {
    bool levelStands = false;
    auto sub = GameController::levelLoadedEvent.Add([&] { levelStands = true; });
    ASSERT_TRUE(RunUntil([&] { return levelStands; })) << "the first level stands";
    const GameInfo played = *MainModel::gameInfo;
    // The end of the hero's win pose: the level is won and left for the next view.
    GameController::CompleteLevel();
    // The level-complete popup takes the player on to the next level.
    ASSERT_TRUE(RunUntil([&] {
        return PopupManager::Instance() && PopupManager::Instance()->Popup(PopupType::LevelComplete);
    }));
    PopupManager::Instance()
        ->Popup(PopupType::LevelComplete)
        ->GetComponent<PopupLevelComplete>()
        ->NextOnClick();
    ASSERT_TRUE(RunUntil([&] { return !MainModel::gameInfo || MainModel::gameInfo->level != played.level; }));
    Step(120);
    std::vector<Expected> order = INTO_THE_FIRST_LEVEL;
    order.push_back({"COMPLETE_LEVEL", {{"game_level", 0}}, {{"game_level", "0"}}});
    ExpectInOrder(Events(dir), order);
}

TEST(ServicesScenarioTest, WithNothingToFillTheSkipVideoShowsTheNoticeAndTheHomeViewStaysUsable) {
    fs::path dir = TempDir("notice");
    fs::path data = dir / "data";
    // Remote values that open the home view first; a short run caches them for the next start.
    json remote = ReadJson(fs::path(platform::SourceContentDir()) / "remote" / "remote-config.json");
    ASSERT_TRUE(remote.is_object());
    remote["FORCE_PLAY_BEGIN"] = false;
    Write(dir / "remote.json", remote.dump());
    const std::string common =
        " --data-dir " + data.string() + " --remote-config " + (dir / "remote.json").string();
    ASSERT_EQ(RunGame("--frames 60" + common), 0);
    // The daily calendar is over, so that no daily reward covers the home view.
    {
        auto store = SqliteKvStore::Open(data / Storage::STORE_FILE_NAME);
        ASSERT_TRUE(store);
        store->SetInt("daily-rewards-count", 6);
        store->Save();
    }

    // 1280x720: the skip button stands 320 reference units below the centre, Play 150.
    Write(dir / "input.txt", "100 touch 640 573 down\n104 touch 640 573 up\n"
                             "200 touch 640 460 down\n204 touch 640 460 up\n");
    const fs::path shot = dir / "shot.png";
    ASSERT_EQ(RunGame("--frames 320 --ads-fill 0 --input " + (dir / "input.txt").string() + " --state-out " +
                      (dir / "state.json").string() + " --screenshot " + shot.string() +
                      " --screenshot-at 95" + " --screenshot " + shot.string() + " --screenshot-at 150" +
                      common),
              0);
    // The strip with the notice has come down over the top of the screen.
    PngPixels before((dir / "shot-95.png").string()), after((dir / "shot-150.png").string());
    ASSERT_TRUE(before.Loaded() && after.Loaded());
    int changed = 0;
    for (int y = 100; y < 165; ++y)
        for (int x = 220; x < 1060; ++x)
            changed += !PngPixels::Near(before.At(x, y), after.At(x, y), 12);
    EXPECT_GT(changed, 3000) << "the notice's letters are drawn";
    json state = ReadJson(dir / "state.json");
    ASSERT_TRUE(state.contains("ads")) << state.dump();
    EXPECT_EQ(state["ads"]["notices"], json::array({"No Video ads are available at the moment"}));
    EXPECT_EQ(state["ads"]["shown"], json::array()) << "no video was shown";
    EXPECT_EQ(state["scene"], "Game") << "Play still starts the level after the refused video";
    EXPECT_EQ(state["level"]["level"], 0) << "the level was not skipped";
}
