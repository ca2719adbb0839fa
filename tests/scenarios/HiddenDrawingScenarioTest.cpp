// The software renderer leaves out what later opaque pictures and fills overwrite. That must change no
// pixel the game shows: every shipped level, played by its finish script, and the home screen under random
// taps are pictured at several moments of one run with the hidden drawing left out (the default) and in
// another run drawn the long way (--draw-plain: everything drawn, tinted pictures modulated texel by texel),
// and the pictures must be the same to the byte and the state summaries equal.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

// SDL's software triangle filler can read a texel past the end of a texture at a mesh's far corner, so
// the few pixels there follow whatever lies in memory beyond it, which moves with the address layout of the
// process. Both runs are started with the layout fixed where the machine allows it, so that they compare.
std::string FixedLayout() {
    static const std::string launcher =
        std::system("setarch -R true > /dev/null 2>&1") == 0 ? std::string("setarch -R") : std::string();
    return launcher;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

class HiddenDrawingScenarioTest : public testing::TestWithParam<ShippedLevel> {};

TEST_P(HiddenDrawingScenarioTest, TheSoftwareShortcutsChangeNoPictureAndNoSummary) {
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
    // Two frames running each time: a picture drawn with one tint two frames running is copied from a
    // tinted copy on the second.
    std::vector<int> at;
    for (int k = 1; k <= SHOTS; ++k)
        at.insert(at.end(), {frames * k / SHOTS - 2, frames * k / SHOTS - 1});

    // The state summary each run leaves, without the name of its own events file.
    std::vector<nlohmann::json> summaries;
    auto play = [&](const std::string& name, const std::string& extra) {
        const fs::path out = dir / name;
        fs::create_directories(out);
        std::string args = extra;
        for (int f : at)
            args += " --screenshot '" + (out / ("at-" + std::to_string(f) + ".png")).string() +
                    "' --screenshot-at " + std::to_string(f);
        const RandomPlay::Run run =
            RandomPlay::PlayHeadless(EMBERFALL_BINARY, level, frames, script, out, 1, args, FixedLayout());
        EXPECT_TRUE(run.exited && run.exitCode == 0) << run.command;
        nlohmann::json summary = run.summary;
        if (summary.is_object() && summary.contains("analytics") && summary["analytics"].is_object())
            summary["analytics"].erase("file");
        summaries.push_back(std::move(summary));
        return out;
    };
    // Folder names of one length: the runs then lay out their memory alike.
    const fs::path skipping = play("fast", "");
    const fs::path drawing = play("slow", "--draw-plain");
    for (int f : at) {
        const std::string shot = "at-" + std::to_string(f) + ".png";
        const std::string seen = ReadBytes(skipping / shot);
        ASSERT_FALSE(seen.empty()) << "no picture of frame " << f << " in " << skipping;
        EXPECT_TRUE(seen == ReadBytes(drawing / shot))
            << "frame " << f << " of " << level.levelPath << " differs; both pictures are kept in " << dir;
    }
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_TRUE(summaries[0].is_object());
    EXPECT_EQ(summaries[0], summaries[1]) << "the state summaries differ";
    if (!HasFailure())
        fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, HiddenDrawingScenarioTest, testing::ValuesIn(Played()), TestName);
