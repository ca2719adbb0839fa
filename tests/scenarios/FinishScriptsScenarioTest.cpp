// Every shipped level can be finished: each one's finish script (tests/finish/level-<levelPath>.txt, in the
// runner's --input format) is replayed by the real game binary headless from a fresh profile, and the run
// must end with the level won. A level without a script yet is reported as not yet covered and skipped, not
// failed.
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/input/ScriptedInput.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

// Frames played past a script's last event: the finish house's celebration ends in the win.
constexpr int FRAMES_AFTER_LAST_EVENT = 400;

struct ShippedLevel {
    std::string levelPath; // names the script: level-<levelPath>.txt
    std::string option;    // what --level is given
    int world = -1;        // the configuration's world and level, for a level of a world
    int level = -1;
    int bossIndex = -1; // for a level only the boss collection opens: its place in the boss list
};

// Names the level in test listings, in place of the bytes of the struct.
void PrintTo(const ShippedLevel& level, std::ostream* out) {
    *out << level.levelPath << " (--level " << level.option << ")";
}

nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// The levels a player meets: every level of every world by its place in the configuration, then the boss
// levels that only the boss collection opens, by name.
std::vector<ShippedLevel> ShippedLevels() {
    const nlohmann::json config =
        ReadJson(emberfalltest::SourceDir() / "content" / "config" / "game-config.json");
    std::vector<ShippedLevel> levels;
    std::set<std::string> seen;
    if (!config.is_object())
        return levels;
    const nlohmann::json& worlds = config.value("worlds", nlohmann::json::array());
    for (size_t w = 0; w < worlds.size(); ++w) {
        const nlohmann::json& list = worlds[w].value("levels", nlohmann::json::array());
        for (size_t l = 0; l < list.size(); ++l) {
            const std::string path = list[l].value("levelPath", "");
            levels.push_back({path, std::to_string(w) + "/" + std::to_string(l), int(w), int(l)});
            seen.insert(path);
        }
    }
    const nlohmann::json& bosses = config.value("bossLevels", nlohmann::json::array());
    for (size_t b = 0; b < bosses.size(); ++b) {
        const std::string path = bosses[b].value("levelPath", "");
        if (seen.insert(path).second)
            levels.push_back({path, path, -1, -1, int(b)});
    }
    return levels;
}

fs::path FinishDir() {
    return emberfalltest::SourceDir() / "tests" / "finish";
}
fs::path ScriptOf(const ShippedLevel& level) {
    return FinishDir() / ("level-" + level.levelPath + ".txt");
}

// A test name may hold letters, digits and underscores only.
std::string TestName(const testing::TestParamInfo<ShippedLevel>& info) {
    std::string name = "level_" + info.param.levelPath;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

} // namespace

class FinishScriptScenarioTest : public testing::TestWithParam<ShippedLevel> {};

TEST_P(FinishScriptScenarioTest, TheFinishScriptWinsTheLevelFromAFreshStart) {
    const ShippedLevel& level = GetParam();
    const fs::path script = ScriptOf(level);
    if (!fs::exists(script))
        GTEST_SKIP() << "level " << level.levelPath << ": not yet covered (no " << script.filename().string()
                     << " in tests/finish)";

    platform::ScriptedInput input;
    ASSERT_TRUE(input.Load(script.string())) << script;
    ASSERT_EQ(input.MalformedLines(), 0) << script << " has lines the runner skips";
    ASSERT_GE(input.LastFrame(), 0) << script << " has no input";

    const fs::path dir = fs::temp_directory_path() /
                         ("emberfall-finish-" + level.levelPath + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path state = dir / "state.json";
    const int frames = input.LastFrame() + FRAMES_AFTER_LAST_EVENT;
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + EMBERFALL_BINARY +
                            " --headless --frames " + std::to_string(frames) + " --level " + level.option +
                            " --input " + script.string() + " --state-out " + state.string() +
                            " --data-dir " + (dir / "data").string() + " > " + (dir / "out.txt").string() +
                            " 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << cmd;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run logged errors; its data folder is kept at " << dir;

    const nlohmann::json summary = ReadJson(state);
    ASSERT_TRUE(summary.is_object()) << "no state summary; see " << dir;
    EXPECT_EQ(summary.value("result", ""), "won")
        << "level " << level.levelPath << " after " << frames << " frames; the hero ended at "
        << summary.value("hero", nlohmann::json()).dump();
    if (level.world >= 0) {
        // The win is this level's, not one the run wandered into.
        EXPECT_EQ(summary.value("resultLevel", nlohmann::json()),
                  (nlohmann::json{{"world", level.world}, {"level", level.level}}));
    } else {
        // A Boss-mode win names the fight by its place in the boss list.
        const nlohmann::json won = summary.value("resultLevel", nlohmann::json());
        EXPECT_EQ(won.is_object() ? won.value("level", -1) : -1, level.bossIndex) << won.dump();
    }
    if (!HasFailure())
        fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, FinishScriptScenarioTest, testing::ValuesIn(ShippedLevels()),
                         TestName);

// The coverage in one place, and no script that no level plays: a renamed level must take its script along.
TEST(FinishScriptCoverageTest, EveryScriptBelongsToAShippedLevelAndTheCoverageIsListed) {
    const std::vector<ShippedLevel> levels = ShippedLevels();
    ASSERT_FALSE(levels.empty()) << "the configuration lists no levels";
    std::set<std::string> names;
    std::vector<std::string> missing;
    for (const ShippedLevel& level : levels) {
        names.insert(ScriptOf(level).filename().string());
        if (!fs::exists(ScriptOf(level)))
            missing.push_back(level.levelPath);
    }
    std::error_code noFolder;
    for (const auto& entry : fs::directory_iterator(FinishDir(), noFolder))
        EXPECT_TRUE(names.count(entry.path().filename().string()))
            << entry.path().filename().string() << " names no shipped level";

    std::ostringstream report;
    report << "finish scripts: " << levels.size() - missing.size() << " of " << levels.size()
           << " shipped levels covered";
    if (!missing.empty()) {
        report << "; not yet covered:";
        for (const std::string& path : missing)
            report << " " << path;
    }
    std::cout << report.str() << "\n";
    RecordProperty("coverage", report.str());
}
