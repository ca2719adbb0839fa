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
    // The largest window or off-screen picture (pixels): an 8K screen.
    static constexpr int MAX_WIDTH = 7680, MAX_HEIGHT = 4320;

    bool help = false;
    bool version = false;
    bool verbose = false; // INFO lines on the console too (the log file always has them)
    bool headless = false;
    int64_t frames = -1; // -1: until the window closes
    int fps = 60;
    uint64_t seed = 1; // headless runs without --seed use it; windowed runs seed from the clock
    bool seedSet = false;
    std::string dataDir;
    std::vector<ScreenshotRequest> screenshots;
    // Headless: rasterise every frame instead of only the captured ones.
    bool rasteriseEveryFrame = false;
    // Headless: draw every call the long way, without the software renderer's shortcuts (for comparisons).
    bool drawPlain = false;
    std::string inputFile;
    // Writes the run's input (window or headless) as an input script that --input plays back.
    std::string recordFile;
    std::string stateOut;
    std::string traceFile;
    std::string level; // "WORLD/LEVEL"
    std::string appId;
    std::string demo;
    int width = 1280, height = 720;
    // The simulated ad network and remote configuration (over the data folder's services.json).
    std::optional<double> adsFill;    // 0..1
    std::optional<double> adsLatency; // seconds
    std::string remoteConfig;         // a JSON file standing for the fetched remote values

    // Parses argv; on a bad option returns none and sets `error` to a message naming it.
    static std::optional<RunnerOptions> Parse(int argc, const char* const* argv, std::string& error);
    static std::string HelpText();
};

} // namespace platform
