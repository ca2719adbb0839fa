// Every shipped level can be finished: each one's finish script (tests/finish/level-<levelPath>.txt, in the
// runner's --input format) is replayed by the real game binary headless from a fresh profile, and the run
// must end with the level won. A level without a script yet is reported as not yet covered and skipped, not
// failed.
#include <unistd.h>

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

#include "RandomPlay.h"
#include "platform/input/ScriptedInput.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

// Frames played past a script's last event: the finish house's celebration ends in the win.
constexpr int FRAMES_AFTER_LAST_EVENT = 400;

using RandomPlay::ShippedLevel;

// The levels a player meets: every level of every world by its place in the configuration, then the boss
// levels that only the boss collection opens, by name.
std::vector<ShippedLevel> ShippedLevels() {
    return RandomPlay::ShippedLevels(emberfalltest::SourceDir() / "content" / "config" / "game-config.json");
}

fs::path FinishDir() {
    return emberfalltest::SourceDir() / "tests" / "finish";
}
fs::path ScriptOf(const ShippedLevel& level) {
    return FinishDir() / ("level-" + level.levelPath + ".txt");
}

std::string TestName(const testing::TestParamInfo<ShippedLevel>& info) {
    return RandomPlay::TestNameOf(info.param);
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
    const int frames = input.LastFrame() + FRAMES_AFTER_LAST_EVENT;
    const RandomPlay::Run run = RandomPlay::PlayHeadless(EMBERFALL_BINARY, level, frames, script, dir);
    ASSERT_TRUE(run.exited) << run.command;
    EXPECT_EQ(run.exitCode, 0) << "the run logged errors; its data folder is kept at " << dir;

    const nlohmann::json& summary = run.summary;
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
