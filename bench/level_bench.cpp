// The game on its shipped content, in-process, booted as the runner boots it (every engine system and game
// component registered, the loading screen, the game scene, the level view):
// - one frame of the busiest shipped level, headless (the drawing pass runs, no pixel is touched) and drawn
//   by the software renderer at 1280x720 (screenshots, machines without a GPU);
// - loading the largest shipped level: its scrambled bundle read and unscrambled, the template parsed and
//   the instance built, until the instance stands;
// - the peak memory of the game itself (the real binary, headless) playing the busiest level for a minute.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameRegistration.h"
#include "core/EncryptedBundleResource.h"
#include "level/LevelManager.h"
#include "platform/app/Engine.h"
#include "platform/app/EngineRegistration.h"
#include "platform/app/Runner.h"
#include "platform/app/RunnerOptions.h"
#include "platform/asset/Assets.h"
#include "platform/asset/Catalogue.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/util/ContentPaths.h"

using namespace platform;

namespace {
namespace fs = std::filesystem;

constexpr float FRAME = 1.f / 60.f;
// The level with the most objects once it stands (513, against 230 on the training ground); the runner's
// --level name. Levels that are added may take its place: count each one's objects in a headless run's
// --state-out summary.
constexpr const char* BUSIEST_LEVEL = "1-8";
// Frames the level is left to settle after it stands (intro camera, first falls).
constexpr int SETTLE_FRAMES = 120;
constexpr int MAX_BOOT_FRAMES = 1200;

struct Game {
    std::unique_ptr<SdlRenderer> renderer;

    void Frame() {
        renderer->BeginFrame(RenderSystem::Instance() ? RenderSystem::Instance()->clearColor
                                                      : Color{0, 0, 0, 1});
        Engine::Tick(FRAME, renderer.get());
        renderer->EndFrame();
    }
};

void Fresh() {
    Log::SetConsole(false);
    // The benchmark lives in a folder of its own: the content is the one beside the game it was built with.
    static const bool contentSet = [] {
        SetContentDir((fs::path(EMBERFALL_BINARY).parent_path() / "content").string());
        return true;
    }();
    (void)contentSet;
    Runner::ClearFields();
    Engine::ResetForTests();
    Storage::SetCurrent(SqliteKvStore::OpenInMemory());
    Device::SetScreenSize(1280, 720);
    // After the reset, which forgets the modules' hooks into each other.
    RegisterEngineComponents();
    RegisterGameComponents();
}

// Boots the game into `level`; false when the level view never stood.
bool BootInto(Game& game, const std::string& level) {
    Fresh();
    game.renderer = SdlRenderer::CreateOffscreen({1280, 720});
    if (!game.renderer)
        return false;
    game.renderer->SetRasterising(false);
    RenderSystem::Install();
    RunnerOptions o;
    o.headless = true;
    o.level = level;
    BootGame(o);
    for (int i = 0; i < MAX_BOOT_FRAMES; ++i) {
        game.Frame();
        if (!Runner::StateSummary()["level"].is_null()) {
            for (int k = 0; k < SETTLE_FRAMES; ++k)
                game.Frame();
            return true;
        }
    }
    return false;
}

void Teardown(Game& game) {
    Engine::ResetForTests();
    Runner::ClearFields();
    game.renderer.reset();
}

void LevelFrame(benchmark::State& state, bool rasterise) {
    Game game;
    if (!BootInto(game, BUSIEST_LEVEL)) {
        state.SkipWithError("the level view never stood");
        return;
    }
    game.renderer->SetRasterising(rasterise);
    // The first drawn frame rasterises the pictures the headless boot only laid out; a window draws from
    // its first frame and pays that while loading, so it stays out of the measured frames.
    game.Frame();
    for (auto _ : state)
        game.Frame();
    state.counters["objects"] = double(Scene::Get().ObjectCount());
    state.counters["draw_calls"] = double(game.renderer->Stats().DrawCalls());
    Teardown(game);
}

// Goal: 0.5 ms.
void BM_BusyLevelFrameHeadless(benchmark::State& state) {
    LevelFrame(state, false);
}
BENCHMARK(BM_BusyLevelFrameHeadless)->Unit(benchmark::kMillisecond);

// Goal: 4 ms.
void BM_BusyLevelFrameSoftwareDrawn(benchmark::State& state) {
    LevelFrame(state, true);
}
BENCHMARK(BM_BusyLevelFrameSoftwareDrawn)->Unit(benchmark::kMillisecond);

// The busiest level played through by its finish script, every frame drawn by the software renderer: the
// camera follows the hero over the whole level, past pits, walls and open sky, not one still view. One
// iteration is the whole run from a fresh boot; the counters are the drawn frames' mean, 95th percentile
// and worst, in milliseconds. Goal for the mean: 4 ms.
void BM_BusyLevelPlaythroughSoftwareDrawn(benchmark::State& state) {
    ScriptedInput script;
    const std::string file =
        std::string(EMBERFALL_SOURCE_DIR) + "/tests/finish/level-" + BUSIEST_LEVEL + ".txt";
    if (!script.Load(file)) {
        state.SkipWithError("no finish script for the busiest level");
        return;
    }
    constexpr int FRAMES_AFTER_SCRIPT = 240;
    std::vector<double> frames;
    std::string result;
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        // The seed a headless run of the game takes.
        Random::Seed(1);
        Game game;
        game.renderer = SdlRenderer::CreateOffscreen({1280, 720});
        RenderSystem::Install();
        RunnerOptions o;
        o.headless = true;
        o.level = BUSIEST_LEVEL;
        BootGame(o);
        frames.clear();
        state.ResumeTiming();
        // Frame numbers as the runner counts them, so the script's presses land where they were recorded.
        for (int frame = 1; frame <= script.LastFrame() + FRAMES_AFTER_SCRIPT; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            script.EventsForFrame(frame);
            Input::BeginFrame();
            game.Frame();
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        state.PauseTiming();
        result = Runner::StateSummary().value("result", "");
        Teardown(game);
        state.ResumeTiming();
    }
    if (frames.empty())
        return;
    if (std::getenv("EMBERFALL_FRAME_TIMES"))
        for (size_t i = 0; i < frames.size(); ++i)
            std::fprintf(stderr, "%zu %.3f\n", i + 1, frames[i]);
    // The loading screen's frames are not the level's.
    const size_t skip = std::min(frames.size() / 10, size_t(60));
    std::vector<double> level(frames.begin() + std::ptrdiff_t(skip), frames.end());
    double sum = 0;
    for (double f : level)
        sum += f;
    std::sort(level.begin(), level.end());
    state.counters["frames"] = double(level.size());
    state.counters["mean_ms"] = sum / double(level.size());
    state.counters["p95_ms"] = level[level.size() * 95 / 100];
    state.counters["worst_ms"] = level.back();
    state.SetLabel(result == "won" ? "played to the win" : "the run did not win: " + result);
}
BENCHMARK(BM_BusyLevelPlaythroughSoftwareDrawn)->Iterations(1)->Unit(benchmark::kMillisecond);

// The catalogue's level with the largest bundle file (levels ship only as bundles).
std::string LargestLevel() {
    const Catalogue* catalogue = Assets::GetCatalogue();
    if (!catalogue)
        return {};
    std::string best;
    uintmax_t bestSize = 0;
    for (const auto& [address, asset] : catalogue->assets) {
        const CatalogueBundle* bundle = asset.InBundle() ? catalogue->FindBundle(asset.bundle) : nullptr;
        if (!bundle || address.rfind(LevelManager::LEVEL_ADDRESS_PREFIX, 0) != 0)
            continue;
        std::error_code ec;
        const uintmax_t size = fs::file_size(fs::path(BuildContentDir()) / bundle->file, ec);
        if (!ec && size > bestSize) {
            bestSize = size;
            best = address;
        }
    }
    return best;
}

void BM_LoadLargestLevel(benchmark::State& state) {
    Fresh();
    auto init = Assets::InitializeAsync(BuildContentDir());
    Engine::Tick(FRAME);
    const std::string address = LargestLevel();
    if (address.empty() || !init->Succeeded()) {
        state.SkipWithError("no packed level to load");
        return;
    }
    GameObject* root = CreateObject("level-root");
    size_t objects = 0;
    for (auto _ : state) {
        auto op = TemplateAssets::InstantiateAsync(address, root);
        for (int i = 0; i < MAX_BOOT_FRAMES && !op->IsDone(); ++i)
            Engine::Tick(FRAME);
        if (!op->Succeeded()) {
            state.SkipWithError("the level did not load");
            break;
        }
        state.PauseTiming();
        objects = Scene::Get().ObjectCount();
        TemplateAssets::ReleaseInstance(op);
        // The next load reads the bundle from disk again.
        EncryptedBundleResource::ClearLevelBundle(address);
        Engine::Tick(FRAME);
        state.ResumeTiming();
    }
    state.SetLabel(address);
    state.counters["objects"] = double(objects);
    Engine::ResetForTests();
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);

// VmHWM of the process `pid` in kilobytes; 0 when it cannot be read.
long HighWaterKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// The game run headless on the busiest level for `frames` frames, running right and jumping as a player
// would; its peak resident memory is the kernel's high-water mark of the process (VmHWM in its
// /proc/PID/status), read until it ends.
void BM_PeakMemoryBusiestLevel(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("emberfall-bench-memory-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const int64_t frames = state.range(0);
    {
        std::ofstream input(dir / "run.txt");
        input << "60 Right down\n";
        for (int64_t f = 80; f < frames; f += 37)
            input << f << " Space down\n"
                  << f + 2 << " Space up\n"
                  << f + 10 << " Space down\n"
                  << f + 12 << " Space up\n";
    }
    std::vector<std::string> args = {
        EMBERFALL_BINARY, "--headless",           "--frames", std::to_string(frames),
        "--level",        BUSIEST_LEVEL,          "--input",  (dir / "run.txt").string(),
        "--data-dir",     (dir / "data").string()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    long peakKb = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("the game did not start");
            break;
        }
        // The child's own high-water mark, read while it runs: the rusage of a spawned child also counts the
        // memory of the process that spawned it (this benchmark, grown by the benchmarks before).
        long runPeakKb = 0;
        pid_t done = 0;
        while ((done = waitpid(pid, &status, WNOHANG)) == 0) {
            runPeakKb = std::max(runPeakKb, HighWaterKb(pid));
            usleep(2000);
        }
        if (done != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the headless run failed");
            break;
        }
        peakKb = std::max(peakKb, runPeakKb);
    }
    posix_spawn_file_actions_destroy(&quiet);
    fs::remove_all(dir);
    state.SetLabel(BUSIEST_LEVEL);
    state.counters["peak_rss_mb"] = double(peakKb) / 1024.0;
}
BENCHMARK(BM_PeakMemoryBusiestLevel)->Arg(3600)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
