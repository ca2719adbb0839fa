// The software renderer leaves out what later opaque pictures and fills overwrite. That must change no
// pixel the game shows: every shipped level, played by its finish script, and the home screen under random
// taps are pictured at several moments of one run with the hidden drawing left out (the default) and in
// another run with it drawn (--draw-hidden), and the pictures must be the same to the byte.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RandomPlay.h"
#include "platform/input/ScriptedInput.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

using RandomPlay::ShippedLevel;

constexpr int SHOTS = 4;

std::vector<ShippedLevel> Played() {
    std::vector<ShippedLevel> levels =
        RandomPlay::ShippedLevels(emberfalltest::SourceDir() / "content" / "config" / "game-config.json");
    // The home screen: no --level.
    levels.push_back({"home", "", -1, -1});
    return levels;
}

std::string TestName(const testing::TestParamInfo<ShippedLevel>& info) {
    return info.param.option.empty() ? std::string("home_screen") : RandomPlay::TestNameOf(info.param);
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

class HiddenDrawingScenarioTest : public testing::TestWithParam<ShippedLevel> {};

TEST_P(HiddenDrawingScenarioTest, LeavingOutHiddenDrawingChangesNoPicture) {
    const ShippedLevel& level = GetParam();
    const fs::path dir = fs::temp_directory_path() /
                         ("emberfall-hidden-" + level.levelPath + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    // The finish script walks the whole level; the home screen gets random taps and keys.
    fs::path script = emberfalltest::SourceDir() / "tests" / "finish" / ("level-" + level.levelPath + ".txt");
    int frames = 900;
    if (level.option.empty() || !fs::exists(script)) {
        script = dir / "input.txt";
        std::ofstream(script) << RandomPlay::InputScript(RandomPlay::SeedOf(level.levelPath), frames);
    } else {
        platform::ScriptedInput input;
        ASSERT_TRUE(input.Load(script.string())) << script;
        frames = std::max(input.LastFrame(), SHOTS * 30);
    }
    std::vector<int> at;
    for (int k = 1; k <= SHOTS; ++k)
        at.push_back(frames * k / SHOTS - 1);

    auto play = [&](const std::string& name, const std::string& extra) {
        const fs::path out = dir / name;
        fs::create_directories(out);
        std::string args = extra;
        for (int f : at)
            args += " --screenshot '" + (out / ("at-" + std::to_string(f) + ".png")).string() +
                    "' --screenshot-at " + std::to_string(f);
        const RandomPlay::Run run =
            RandomPlay::PlayHeadless(EMBERFALL_BINARY, level, frames, script, out, 1, args);
        EXPECT_TRUE(run.exited && run.exitCode == 0) << run.command;
        return out;
    };
    const fs::path skipping = play("skipping", "");
    const fs::path drawing = play("drawing", "--draw-hidden");
    for (int f : at) {
        const std::string shot = "at-" + std::to_string(f) + ".png";
        const std::string seen = ReadBytes(skipping / shot);
        ASSERT_FALSE(seen.empty()) << "no picture of frame " << f << " in " << skipping;
        EXPECT_TRUE(seen == ReadBytes(drawing / shot))
            << "frame " << f << " of " << level.levelPath << " differs; both pictures are kept in " << dir;
    }
    if (!HasFailure())
        fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, HiddenDrawingScenarioTest, testing::ValuesIn(Played()), TestName);
