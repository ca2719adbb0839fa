// The runner's decisions that need no window: the exit code of a run and where screenshots may go.
#include "platform/app/Runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

// A requested code other than zero is kept, so a run that asked for 2 and also logged an error
// ends with 2 and not 1. Without a request, missing content gives 1, and logged errors give 1 only
// when the run is headless.
TEST(RunnerTest, ARunFailsWhenAskedToWhenItsContentIsMissingOrWhenAHeadlessRunLoggedErrors) {
    struct Case {
        const char* name;
        int requested;
        bool content, headless;
        size_t errors;
        int code;
    } cases[] = {
        {"clean headless run", 0, true, true, 0, 0},
        {"headless run with errors", 0, true, true, 3, 1},
        {"a window's errors are the player's to see", 0, true, false, 3, 0},
        {"no content", 0, false, false, 0, 1},
        {"a bad level asked for exit 2", 2, true, true, 1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Runner::ExitCode(c.requested, c.content, c.headless, c.errors), c.code) << c.name;
}

TEST(RunnerTest, AScreenshotFolderIsMadeOnlyAsTheLastFolderUnderTheWorkingOrDataFolder) {
    // The process id in the name keeps test runs at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("emberfall-shots-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "work");
    fs::create_directories(root / "data");
    // Relative screenshot names resolve against the working directory, so the test moves into its
    // own folder and goes back before deleting it.
    const fs::path before = fs::current_path();
    fs::current_path(root / "work");
    const fs::path data = root / "data";
    struct Case {
        std::string file;
        bool allowed;
        fs::path made; // the folder that exists afterwards
    } cases[] = {
        {"shot.png", true, root / "work"},
        {"shots/a.png", true, root / "work" / "shots"},
        {(data / "pictures" / "b.png").string(), true, data / "pictures"},
        {"deep/er/c.png", false, {}},
        {(root / "elsewhere" / "d.png").string(), false, {}},
        {"/proc/emberfall/e.png", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // An empty result means the folder is ready, and otherwise it holds the reason for the
        // refusal. "shots/a.png" needs one new folder and is accepted, while "deep/er/c.png" would
        // need two.
        const auto problem = Runner::PrepareScreenshotFolder(c.file, data);
        EXPECT_EQ(!problem.has_value(), c.allowed) << problem.value_or("");
        if (c.allowed)
            EXPECT_TRUE(fs::is_directory(c.made));
        else
            EXPECT_NE(problem.value_or("").find(c.file), std::string::npos) << "the message names the file";
    }
    // A refusal must leave nothing behind, not even the first folder of a deeper path.
    EXPECT_FALSE(fs::exists(root / "work" / "deep"));
    EXPECT_FALSE(fs::exists(root / "elsewhere"));
    fs::current_path(before);
    fs::remove_all(root);
}
