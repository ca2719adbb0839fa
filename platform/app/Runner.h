#pragma once
// Runs the game: in an SDL window on the real clock, or headless on a fixed clock with off-screen drawing,
// scripted input, screenshots, a per-frame trace and a state summary at exit.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/app/RunnerOptions.h"

namespace platform {

class Runner {
public:
    // Sets up the device, the store, randomness and drawing from the options, calls `boot` to build the
    // first scene, then runs frames until the window closes, the frame count is reached or Quit is asked.
    // Returns the process exit code.
    static int Run(const RunnerOptions& options, const std::function<void(const RunnerOptions&)>& boot);

    // Fields of the --state-out summary and of each --trace line; a field whose function returns null is left
    // out. Later registrations of the same key replace earlier ones.
    static void SetStateField(const std::string& key, std::function<nlohmann::json()> fn);
    static void SetTraceField(const std::string& key, std::function<nlohmann::json()> fn);
    static void ClearFields();
    // The summary the runner would write now (tests read it).
    static nlohmann::json StateSummary();

    // Ends the run after this frame; a non-zero code becomes the process exit code (a bad option found only
    // once the game knows its content, such as a level that does not exist).
    static void RequestQuit(int exitCode = 0);
    static bool QuitRequested();
    static bool IsHeadless();

    // The exit code of a run: the code a quit asked for; else 1 when the content could not be read, or when
    // a headless run logged errors (a scripted run that went wrong fails its caller); else 0.
    static int ExitCode(int requested, bool contentFound, bool headless, size_t errors);
    // Where a screenshot may be written: an existing folder, or a missing last folder under the working
    // directory or the data folder, which is made. Otherwise the reason it may not.
    static std::optional<std::string> PrepareScreenshotFolder(const std::string& file,
                                                              const std::filesystem::path& dataDir);
    // How many runs' log files are kept: logs/emberfall.log is this run's, emberfall.1.log the one before.
    static constexpr int KEPT_LOGS = 5;
};

} // namespace platform
