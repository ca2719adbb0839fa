// The game binary on a boss level, as a scripted run sees it: Boss mode, the live bosses with their hit
// points in the state summary, and the fight's events in the trace.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

// Runs the built game as a child process through the shell and judges it from outside, by its exit
// status and the two files it writes. The script holds Right from frame 200 to frame 260 of 700.
// The state file is one JSON document, while the trace holds one JSON object per line and is
// reduced to a single string of boss events.
TEST(BossRunnerScenarioTest, ABossLevelByNameIsFoughtInBossModeAndReportsItsBoss) {
    fs::path dir = fs::temp_directory_path() / ("emberfall-boss-run-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path state = dir / "state.json", trace = dir / "trace.jsonl", input = dir / "input.txt";
    // The unnamed stream closes at the end of this statement, so the script is on disk before the
    // child starts.
    std::ofstream(input) << "200 Right down\n260 Right up\n";
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + EMBERFALL_BINARY +
                            " --headless --frames 700 --level boss-giant-golem --input " + input.string() +
                            " --state-out " + state.string() + " --trace " + trace.string() + " --data-dir " +
                            (dir / "data").string() + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "no errors logged";

    std::ifstream in(state);
    const nlohmann::json summary = nlohmann::json::parse(in);
    EXPECT_EQ(summary["level"]["mode"], "Boss");
    ASSERT_TRUE(summary["bosses"].is_array()) << summary.dump();
    ASSERT_EQ(summary["bosses"].size(), 1u);
    EXPECT_EQ(summary["bosses"][0]["name"], "boss-giant-golem");
    EXPECT_EQ(summary["bosses"][0]["maxHP"], 1000);
    EXPECT_EQ(summary["bosses"][0]["phase"], "fighting");

    std::ifstream lines(trace);
    std::string line, events;
    while (std::getline(lines, line)) {
        const nlohmann::json frame = nlohmann::json::parse(line);
        if (frame.contains("bossEvents"))
            for (const auto& e : frame["bossEvents"])
                events += e.get<std::string>() + ";";
    }
    // Comparing the joined string fixes order and count together: a repeated start, or a death
    // within the 700 frames, would fail here.
    EXPECT_EQ(events, "appear boss-giant-golem;ready boss-giant-golem;start boss-giant-golem;");
    fs::remove_all(dir);
}
