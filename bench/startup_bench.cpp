// Start-up: wall time from starting the game process to its first sub-scene standing ready, headless on the
// fixed clock (the frames it takes are read from a first run's state summary). Goal: under 300 ms. The
// binary timed is this tree's; only an optimised tree (Release or RelWithDebInfo) gives figures worth
// reading, so other trees refuse to run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {
namespace fs = std::filesystem;

std::string Game(const std::string& args) {
    return std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + EMBERFALL_BINARY + " --headless " +
           args + " > /dev/null 2>&1";
}

int64_t FramesToFirstScene(const fs::path& data) {
    fs::path state = data / "state.json";
    if (std::system(
            Game("--frames 300 --data-dir " + data.string() + " --state-out " + state.string()).c_str()) != 0)
        return -1;
    std::ifstream in(state);
    auto j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() && j.contains("firstSceneReadyFrame") ? j["firstSceneReadyFrame"].get<int64_t>()
                                                               : -1;
}

bool Optimised() {
    const std::string type = EMBERFALL_BUILD_TYPE;
    return type == "Release" || type == "RelWithDebInfo";
}

void BM_StartUpToFirstSubScene(benchmark::State& state) {
    if (!Optimised()) {
        state.SkipWithError("the game binary is not optimised: configure with -DCMAKE_BUILD_TYPE=Release");
        return;
    }
    fs::path data = fs::temp_directory_path() / ("emberfall-startup-" + std::to_string(getpid()));
    fs::create_directories(data);
    int64_t frames = FramesToFirstScene(data);
    if (frames < 0) {
        state.SkipWithError("the game never reached its first sub-scene");
        return;
    }
    std::string cmd = Game("--frames " + std::to_string(frames) + " --data-dir " + data.string());
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0)
            state.SkipWithError("the game failed");
    }
    state.counters["frames"] = double(frames);
    state.SetLabel(EMBERFALL_BUILD_TYPE);
    fs::remove_all(data);
}
BENCHMARK(BM_StartUpToFirstSubScene)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace

BENCHMARK_MAIN();
