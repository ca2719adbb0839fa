// Runs the game binary headless with the desktop services and reads what they leave in the data folder:
// the analytics file of a run that plays into the first level and leaves it, and the no-ads notice of a
// rewarded video asked for when the ad network fills nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/util/ContentPaths.h"
#include "support/UiFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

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
// Walks right from the start and jumps now and then, over the first level's step to its finish.
std::string WalkToTheFinish() {
    std::string s = "40 Right down\n";
    for (int f = 100; f <= 400; f += 40)
        s += std::to_string(f) + " Up down\n" + std::to_string(f + 12) + " Up up\n";
    return s;
}
} // namespace

TEST(ServicesScenarioTest, PlayingIntoTheFirstLevelAndLeavingItWritesTheAnalyticsInOrder) {
    for (const char* fill : {"1", "0"}) {
        SCOPED_TRACE(std::string("--ads-fill ") + fill);
        fs::path dir = TempDir(std::string("walk-") + fill);
        Write(dir / "walk.txt", WalkToTheFinish());
        ASSERT_EQ(RunGame("--frames 420 --input " + (dir / "walk.txt").string() + " --ads-fill " + fill +
                          " --data-dir " + (dir / "data").string() + " --state-out " +
                          (dir / "state.json").string()),
                  0);
        const std::vector<json> events = Events(dir / "data");
        struct Expected {
            const char* event;
            json analytics, attribution; // parameters as each service receives them
        };
        const Expected order[] = {
            {"LOADING_START", json::object(), json::object()},
            {"LOADING_FINISH", json::object(), json::object()},
            {"INGAME_ACTION", {{"ingame_action", "0_0"}}, {{"ingame_action", "0_0"}}},
            {"LEVEL_START", {{"game_level", 0}}, {{"game_level", "0"}}},
            {"COMPLETE_LEVEL", {{"game_level", 0}}, {{"game_level", "0"}}},
        };
        for (const char* service : {"analytics", "attribution"}) {
            SCOPED_TRACE(service);
            size_t at = 0;
            int64_t lastFrame = -1;
            for (const json& e : events) {
                if (at == std::size(order) || e["service"] != service || e["event"] != order[at].event)
                    continue;
                EXPECT_EQ(e["params"],
                          std::string(service) == "analytics" ? order[at].analytics : order[at].attribution)
                    << e.dump();
                EXPECT_GT(e["frame"].get<int64_t>(), lastFrame) << "one event of a queue a frame";
                lastFrame = e["frame"].get<int64_t>();
                ++at;
            }
            EXPECT_EQ(at, std::size(order))
                << "stopped before " << (at < std::size(order) ? order[at].event : "");
        }
        json state = ReadJson(dir / "state.json");
        EXPECT_TRUE(state["errors"].is_array());
        EXPECT_NE(state["scene"], "Loading") << "the level was left for the next view, advertisement or not";
        EXPECT_TRUE(state["ads"]["ready"].get<bool>());
    }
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
