// Every shipped level survives a player who presses anything: the real game binary plays each level headless
// from a fresh profile with a seeded random input script (every control and taps anywhere on the screen,
// held and released in random bursts), the levels together for at least RANDOM_FRAMES_IN_ALL frames. The run
// must exit cleanly with no error logged and write a whole state summary. In the sanitizer build the same
// runs prove no memory error, undefined behaviour or leak. A failing level keeps its script and log; the seed
// is fixed per level, so tools/random_play replays it.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <map>

#include <gtest/gtest.h>

#include "RandomPlay.h"
#include "level/BackKeyHandler.h"
#include "platform/input/ScriptedInput.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

constexpr int RANDOM_FRAMES_IN_ALL = 100000;

const std::vector<RandomPlay::ShippedLevel>& Levels() {
    static const std::vector<RandomPlay::ShippedLevel> levels =
        RandomPlay::ShippedLevels(emberfalltest::SourceDir() / "content" / "config" / "game-config.json");
    return levels;
}

int FramesPerLevel() {
    const int count = std::max<int>(int(Levels().size()), 1);
    return (RANDOM_FRAMES_IN_ALL + count - 1) / count;
}

std::string TestName(const testing::TestParamInfo<RandomPlay::ShippedLevel>& info) {
    return RandomPlay::TestNameOf(info.param);
}

} // namespace

class RandomInputScenarioTest : public testing::TestWithParam<RandomPlay::ShippedLevel> {};

TEST_P(RandomInputScenarioTest, RandomInputRunsCleanToTheEnd) {
    const RandomPlay::ShippedLevel& level = GetParam();
    const fs::path dir = fs::temp_directory_path() /
                         ("emberfall-random-" + level.levelPath + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const int frames = FramesPerLevel();
    const fs::path script = dir / "input.txt";
    std::ofstream(script) << RandomPlay::InputScript(RandomPlay::SeedOf(level.levelPath), frames);

    const RandomPlay::Run run = RandomPlay::PlayHeadless(EMBERFALL_BINARY, level, frames, script, dir);
    for (const std::string& problem : RandomPlay::Problems(run, frames))
        ADD_FAILURE() << level.levelPath << ": " << problem;
    if (HasFailure())
        std::cout << "kept in " << dir.string() << "; " << run.command << "\n";
    else
        fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, RandomInputScenarioTest, testing::ValuesIn(Levels()), TestName);

// The script presses every control and lets every key go, never quits the game from home, and a seed always
// writes the same script.
TEST(RandomInputScriptTest, EveryControlIsPressedAndReleasedAndTheSeedReplays) {
    const int frames = FramesPerLevel();
    const std::string text = RandomPlay::InputScript(RandomPlay::SeedOf("1-0"), frames);
    EXPECT_EQ(text, RandomPlay::InputScript(RandomPlay::SeedOf("1-0"), frames));
    EXPECT_NE(text, RandomPlay::InputScript(RandomPlay::SeedOf("1-1"), frames));
    EXPECT_GE(Levels().size() * size_t(frames), size_t(RANDOM_FRAMES_IN_ALL));

    platform::ScriptedInput input;
    input.Parse(text, "random");
    EXPECT_EQ(input.MalformedLines(), 0);
    EXPECT_LT(input.LastFrame(), frames);
    std::map<platform::Key, int> held; // presses minus releases
    bool touched = false;
    int lastBack = -1;
    for (const auto& e : input.Events()) {
        if (e.kind == platform::ScriptedInput::Event::Kind::Touch) {
            touched = true;
            continue;
        }
        held[e.key] += e.down ? 1 : -1;
        if (e.key == platform::Key::Escape && e.down) {
            // Twice within the confirm time at home quits the game and would cut the run short.
            if (lastBack >= 0) {
                EXPECT_GT(e.frame - lastBack, BackKeyHandler::QUIT_CONFIRM_TIME * 60) << "frame " << e.frame;
            }
            lastBack = e.frame;
        }
        EXPECT_GE(held[e.key], 0) << platform::KeyName(e.key) << " let go before it was pressed, frame "
                                  << e.frame;
        EXPECT_LE(held[e.key], 1) << platform::KeyName(e.key) << " pressed twice, frame " << e.frame;
    }
    EXPECT_TRUE(touched);
    for (platform::Key k : {platform::Key::Left, platform::Key::Right, platform::Key::Up, platform::Key::Down,
                            platform::Key::Space, platform::Key::D, platform::Key::O, platform::Key::P,
                            platform::Key::S, platform::Key::Escape, platform::Key::Enter}) {
        ASSERT_TRUE(held.count(k)) << platform::KeyName(k) << " never pressed";
        EXPECT_EQ(held[k], 0) << platform::KeyName(k) << " still held at the end";
    }
}
