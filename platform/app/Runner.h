#pragma once
// Runs the game: in an SDL window on the real clock, or headless on a fixed clock with off-screen drawing,
// scripted input, screenshots, a per-frame trace and a state summary at exit.
#include <functional>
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

    static void RequestQuit();
    static bool IsHeadless();
};

} // namespace platform
