#pragma once
// Command-line options of the game runner. They are a stable interface: tests, benchmarks and checks drive
// the game through them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ScreenshotRequest {
    std::string file;
    int64_t frame = -1; // -1: the last frame of the run
};

struct RunnerOptions {
    bool help = false;
    bool headless = false;
    int64_t frames = -1; // -1: until the window closes
    int fps = 60;
    uint64_t seed = 1;
    bool seedSet = false;
    std::string dataDir;
    std::vector<ScreenshotRequest> screenshots;
    // Headless: rasterise every frame instead of only the captured ones.
    bool rasteriseEveryFrame = false;
    std::string inputFile;
    std::string stateOut;
    std::string traceFile;
    std::string level; // "WORLD/LEVEL"
    std::string appId;
    std::string demo;
    int width = 1280, height = 720;

    // Parses argv; on a bad option returns none and sets `error` to a message naming it.
    static std::optional<RunnerOptions> Parse(int argc, const char* const* argv, std::string& error);
    static std::string HelpText();
};

} // namespace platform
