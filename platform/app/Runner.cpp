/*
 * Takes a run from its options to its exit code. Run refuses bad inputs first, then opens the log
 * and the store, picks a window or an offscreen renderer, seeds the random numbers, boots the game
 * and loops over frames until a quit or the frame limit. Each pass feeds input, ticks the engine,
 * takes screenshots, presents and writes a trace line. The quit flag, exit code, headless flag and
 * the registered state and trace fields live in one shared state, which the static methods read
 * and change while the loop runs.
 */
#include "platform/app/Runner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioDevice.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/util/ContentPaths.h"
#include "platform/time/Time.h"

namespace platform {
namespace {
// Run resets quit, exitCode and headless at its start, but the registered fields stay until
// ClearFields. headless tells how the run really goes, which can differ from the option when no
// window could be made.
struct RunnerState {
    std::map<std::string, std::function<nlohmann::json()>> state;
    std::map<std::string, std::function<nlohmann::json()>> trace;
    bool quit = false;
    int exitCode = 0;
    bool headless = false;
};
RunnerState& R() {
    static RunnerState r;
    return r;
}

// Counts live objects by name with an explicit stack instead of recursion; objects that share a
// name add up under one key.
nlohmann::json ObjectCounts() {
    nlohmann::json counts = nlohmann::json::object();
    std::vector<GameObject*> stack = Scene::Get().RootObjects();
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Skipping here leaves out the whole subtree, as the children are never pushed.
        if (g->IsPendingDestroy()) continue;
        counts[g->name()] = counts.value(g->name(), 0) + 1;
        for (auto* c : g->children()) stack.push_back(c);
    }
    return counts;
}

// The log file beside the store: every line of the run, for players' bug reports. The files of the last
// few runs are kept (emberfall.1.log is the run before this one).
int OpenLogFile(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path logs = dir / "logs";
    fs::create_directories(logs, ec);
    auto numbered = [&](int i) { return logs / ("emberfall." + std::to_string(i) + ".log"); };
    // The oldest file goes first, then the rest move up from the highest number down, so no rename
    // lands on a file still to be moved. If KEPT_LOGS were 5, file 4 is removed, 3 becomes 4, 2
    // becomes 3, 1 becomes 2 and the last run's log becomes 1. Errors are ignored because on early
    // runs most of these files don't exist yet.
    fs::remove(numbered(Runner::KEPT_LOGS - 1), ec);
    for (int i = Runner::KEPT_LOGS - 2; i >= 1; --i)
        fs::rename(numbered(i), numbered(i + 1), ec);
    fs::rename(logs / "emberfall.log", numbered(1), ec);
    auto file = std::make_shared<std::ofstream>(logs / "emberfall.log", std::ios::trunc);
    // 0 stands for no sink; Run checks for it before removing the sink.
    if (!*file) return 0;
    // The sink shares ownership of the stream, which keeps the file open after this function
    // returns.
    return Log::AddSink([file](const LogLine& l) {
        // Indexed by the level's number, so the order must match LogLevel.
        static const char* names[] = {"DEBUG", "INFO", "WARN", "ERROR"};
        *file << "[" << names[int(l.level)] << "] [" << l.tag << "] " << l.text << "\n";
        // Flushing each line keeps the log complete up to the last message if the game crashes.
        file->flush();
    });
}

// Headless pictures cost more than the rest of a frame: only the frames a screenshot captures are
// rasterised. Every frame still runs its drawing pass (cameras, layouts and text measurement are part of
// it), so a run plays out the same whether or not anything is captured.
bool CapturesFrame(const RunnerOptions& o, int64_t frame) {
    // A negative screenshot frame means the last one. With frames at 100 such a shot rasterises
    // from frame 100; in an unbounded run any frame may turn out to be the last, so all are
    // rasterised.
    for (auto& s : o.screenshots) {
        if (s.frame == frame)
            return true;
        // The last frame is known only when the run is bounded.
        if (s.frame < 0 && (o.frames < 0 || frame >= o.frames))
            return true;
    }
    return false;
}

void TakeScreenshots(Renderer& r, const RunnerOptions& o, int64_t frame, bool last) {
    for (auto& s : o.screenshots) {
        if (s.frame == frame || (last && s.frame < 0)) {
            if (r.SaveScreenshot(s.file)) Log::Info("runner", "Screenshot of frame {0} written to {1}", frame, s.file);
            else Log::Error("runner", "Could not write the screenshot {0}", s.file);
        }
    }
}
} // namespace

void Runner::SetStateField(const std::string& key, std::function<nlohmann::json()> fn) { R().state[key] = std::move(fn); }
void Runner::SetTraceField(const std::string& key, std::function<nlohmann::json()> fn) { R().trace[key] = std::move(fn); }
void Runner::ClearFields() {
    R().state.clear();
    R().trace.clear();
}
// Only sets a flag: the current frame is finished and the loop ends at its next check. A code of 0
// doesn't clear an earlier failure, while a later nonzero code replaces it.
void Runner::RequestQuit(int exitCode) {
    R().quit = true;
    if (exitCode != 0)
        R().exitCode = exitCode;
}
bool Runner::QuitRequested() { return R().quit; }
bool Runner::IsHeadless() { return R().headless; }

// The first reason that applies wins: a requested 3 stays 3 even without content, and missing
// content gives 1. Logged errors fail only headless runs, so two errors give 1 there and 0 in a
// window.
int Runner::ExitCode(int requested, bool contentFound, bool headless, size_t errors) {
    if (requested != 0)
        return requested;
    if (!contentFound)
        return 1;
    return headless && errors > 0 ? 1 : 0;
}

// Returns nothing when the folder exists or was made, otherwise the message to show the user.
std::optional<std::string> Runner::PrepareScreenshotFolder(const std::string& file,
                                                           const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Making the path absolute first gives a bare file name the working directory as its folder.
    const fs::path folder = fs::absolute(fs::path(file), ec).parent_path();
    if (ec)
        return "the screenshot path " + file + " is not usable";
    if (fs::is_directory(folder, ec))
        return std::nullopt;
    // Only the file's own folder is made, and only inside the working directory or the data folder.
    auto inside = [&](const fs::path& root) {
        // Both sides are resolved through links and ".." before comparing, so a path can't merely
        // look as if it lay under the root.
        const fs::path base = fs::weakly_canonical(fs::absolute(root, ec), ec);
        const fs::path parent = fs::weakly_canonical(folder.parent_path(), ec);
        if (ec || base.empty())
            return false;
        // The comparison goes by path component, not by character: /data/run2 is not inside
        // /data/run. The root itself counts as inside, since base is then used up as well.
        auto [b, p] = std::mismatch(base.begin(), base.end(), parent.begin(), parent.end());
        return b == base.end();
    };
    if (!fs::is_directory(folder.parent_path(), ec) || !(inside(fs::current_path(ec)) || inside(dataDir)))
        return "the folder of the screenshot " + file +
               " does not exist (only a missing last folder under the working directory or the data folder "
               "is made)";
    // create_directory also returns false without an error when the folder already exists, so only
    // a set error code counts as failure.
    if (!fs::create_directory(folder, ec) && ec)
        return "the folder of the screenshot " + file + " could not be made: " + ec.message();
    return std::nullopt;
}

// Registered fields are added after the built-in ones, so a field with the same key replaces the
// built-in value. A provider that returns null leaves its key out.
nlohmann::json Runner::StateSummary() {
    nlohmann::json s;
    s["frames"] = Time::frameCount();
    s["scene"] = "Engine";
    s["timeScale"] = TimeScale::Effective();
    s["errors"] = Log::Errors();
    s["objects"] = ObjectCounts();
    for (auto& [k, fn] : R().state) {
        nlohmann::json v = fn();
        if (!v.is_null()) s[k] = std::move(v);
    }
    return s;
}

// Returns 2 when an input is refused, otherwise what ExitCode decides. Quit requests made before
// this call are forgotten; those made from boot onwards count.
int Runner::Run(const RunnerOptions& o, const std::function<void(const RunnerOptions&)>& boot) {
    R().quit = false;
    R().exitCode = 0;
    R().headless = o.headless;
    if (!o.appId.empty()) Device::SetApplicationId(o.appId);
    Log::SetMinimumConsoleLevel(o.verbose ? LogLevel::Info : LogLevel::Warn);

    std::filesystem::path dataDir = o.dataDir.empty() ? Storage::DefaultDataDir() : std::filesystem::path(o.dataDir);
    // Bad inputs are refused before anything starts: a clear message and exit code 2, as for a bad option.
    auto refuse = [](const std::string& message) {
        std::fprintf(stderr, "emberfall: %s\n", message.c_str());
        return 2;
    };
    for (const auto& s : o.screenshots)
        if (auto problem = PrepareScreenshotFolder(s.file, dataDir)) return refuse(*problem);
    ScriptedInput script;
    if (!o.inputFile.empty() && !script.Load(o.inputFile))
        return refuse("the input script " + o.inputFile + " could not be played (see the lines above)");
    // The recording is opened after the script is read, so a run may record over the script it plays.
    std::ofstream recordFile;
    std::optional<InputRecorder> recorder;
    if (!o.recordFile.empty()) {
        recordFile.open(o.recordFile, std::ios::trunc);
        if (!recordFile)
            return refuse("the recording " + o.recordFile + " could not be written");
        recorder.emplace(recordFile);
    }

    // Opened only after the last refusal, so a run with bad options doesn't push an older log out
    // of the kept set.
    int logSink = OpenLogFile(dataDir);
    Storage::SetCurrent(SqliteKvStore::Open(dataDir / Storage::STORE_FILE_NAME));

    std::unique_ptr<Window> window;
    std::unique_ptr<SdlRenderer> offscreen;
    Renderer* renderer = nullptr;
    if (!o.headless) {
        WindowOptions wo;
        wo.width = o.width;
        wo.height = o.height;
        window = Window::Create(wo);
        if (!window) Log::Warn("runner", "No window could be made; running headless instead");
    }
    if (window) {
        renderer = &window->GetRenderer();
        // 60 stands when SDL can't tell the rate or reports 0.
        int hz = 60;
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
        Device::SetDisplayRefreshRate(hz);
    } else {
        // Also reached when the window failed, so the code below asks this flag and not
        // o.headless.
        R().headless = true;
        offscreen = SdlRenderer::CreateOffscreen({o.width, o.height});
        if (offscreen)
            offscreen->SetDrawingShortcuts(!o.drawPlain);
        renderer = offscreen.get();
        Device::SetScreenSize(o.width, o.height);
        Log::Info("runner", "Running headless at {0} frames per second", o.fps);
    }
    // A player's runs differ; a headless or recorded run repeats unless told otherwise, so tests and replays
    // agree.
    uint32_t seed = uint32_t(o.seed);
    // An explicit seed always wins. Otherwise only an unrecorded window run mixes the two clocks
    // into a new one; the rest keep o.seed.
    if (!o.seedSet && !R().headless && !recorder)
        seed = uint32_t(std::chrono::system_clock::now().time_since_epoch().count() ^
                        (uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) << 7));
    Random::Seed(seed);
    Log::Info("runner", "Random seed {0}", seed);
    if (recorder) {
        // The header carries the settings a replay must share: seed, frame rate, size and, if
        // given, the level.
        recordFile << "# Input recorded by emberfall " << (R().headless ? "headless" : "in a window")
                   << ". Replay: --headless --input FILE --seed " << seed << " --fps " << o.fps << " --size "
                   << o.width << "x" << o.height << (o.level.empty() ? "" : " --level " + o.level)
                   << " (and the same --data-dir profile)\n";
    }

    // Without its content the game cannot start: the window says so until it is closed.
    const bool contentFound = ContentFound();
    std::string fatal;
    if (!contentFound) {
        std::string tried;
        for (const auto& c : ContentCandidates()) tried += (tried.empty() ? "" : ", ") + c;
        fatal = "The game's content was not found (looked in " + tried +
                "). Reinstall the game, or set EMBERFALL_CONTENT_DIR to its content folder.";
        Log::Error("runner", "{0}", fatal);
    }

    RenderSystem& rs = RenderSystem::Install();
    // Headless runs stay silent (the mixer still advances on the frame clock).
    if (!R().headless) AudioDevice::Open();

    std::ofstream trace;
    if (!o.traceFile.empty()) {
        trace.open(o.traceFile, std::ios::trunc);
        if (!trace) Log::Error("runner", "Cannot write the trace file {0}", o.traceFile);
    }

    // Without content the loop still runs, with nothing booted, so that the message can be drawn.
    if (contentFound) boot(o);

    // The clock of headless and recorded runs: 50 frames per second gives 0.02 s a frame however
    // long the frame really took. fps must be above zero.
    const float fixedDt = 1.f / float(o.fps);
    auto last = std::chrono::steady_clock::now();
    int64_t frame = 0;
    bool finalShotsTaken = false;
    while (!R().quit) {
        if (o.frames >= 0 && frame >= o.frames) break;
        if (window) {
            AppEvents ev = window->PollEvents();
            if (ev.quitRequested) break;
            if (ev.pauseChanged) Scene::Get().ApplicationPause(*ev.pauseChanged);
        }
        // Scripted input plays by frame in a window too, so a recorded run replays there.
        script.EventsForFrame(int(frame + 1));
        // Window and scripted events go in before this call and the recorder writes after it.
        // Script and recorder both use frame + 1, the frame about to run, so a replay delivers
        // each event on the frame it was recorded for.
        Input::BeginFrame();
        if (recorder)
            recorder->RecordFrame(int(frame + 1));

        float dt = fixedDt;
        // A recorded window run keeps the fixed clock: its replay then steps the same frames.
        if (!R().headless && !recorder) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        // Decided before the tick, which raises the frame count, hence the + 1.
        if (offscreen)
            offscreen->SetRasterising(o.rasteriseEveryFrame || CapturesFrame(o, Time::frameCount() + 1));
        renderer->BeginFrame(rs.clearColor);
        Engine::Tick(dt, renderer);
        // Drawn after the tick so that the message lies on top of whatever the systems rendered.
        if (!fatal.empty()) {
            const PixelSize screen = renderer->ScreenSize();
            renderer->DrawText(DrawSpace::Screen, fatal, {screen.width * 0.5f, screen.height * 0.5f},
                               std::max(16.f, screen.height / 30.f), Color{1, 0.85f, 0.7f, 1}, TextAlign::Center,
                               screen.width * 0.8f);
        }
        frame = Time::frameCount();
        // The last frame's pictures are taken before presenting (a window's back buffer is gone after).
        bool lastFrame = o.frames >= 0 && frame >= o.frames;
        TakeScreenshots(*renderer, o, frame, lastFrame);
        finalShotsTaken = lastFrame;
        renderer->EndFrame();

        if (trace) {
            // One JSON object per line and frame; a field whose provider returns null is left out
            // of that line.
            nlohmann::json line;
            line["frame"] = frame;
            for (auto& [k, fn] : R().trace) {
                nlohmann::json v = fn();
                if (!v.is_null()) line[k] = std::move(v);
            }
            trace << line.dump() << "\n";
        }
        if (!R().headless) {
            // Frame limiter: the display rate capped at 60, sleeping rather than spinning.
            int target = std::min(60, std::max(1, Device::DisplayRefreshRate()));
            auto budget = std::chrono::duration<double>(1.0 / target);
            auto spent = std::chrono::steady_clock::now() - last;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    // A run ended by a quit request or a closed window didn't know its last frame in advance, so
    // screenshots of the last frame are asked for here.
    if (!finalShotsTaken) TakeScreenshots(*renderer, o, frame, true);

    if (recorder) {
        recordFile << "# " << frame << " frames: replay with --frames " << frame << "\n";
        // Flushed before the check, as a failed write may only show once the buffer reaches the
        // disk.
        recordFile.flush();
        if (!recordFile)
            Log::Error("runner", "Could not write the recording {0}", o.recordFile);
        else
            Log::Info("runner", "Input of {0} frames recorded to {1}", frame, o.recordFile);
    }
    // Taken before ApplicationQuit, so it describes the scene as the game left it. The exit code
    // below counts the errors in this snapshot, not ones logged later.
    nlohmann::json summary = StateSummary();
    Scene::Get().ApplicationQuit();
    AudioDevice::Close();
    if (!o.stateOut.empty()) {
        std::ofstream out(o.stateOut, std::ios::trunc);
        if (out) out << summary.dump(2) << "\n";
        else Log::Error("runner", "Cannot write the state file {0}", o.stateOut);
    }
    const int code = ExitCode(R().exitCode, contentFound, R().headless, summary["errors"].size());
    if (code != 0) Log::Info("runner", "Exit code {0}", code);
    if (logSink) Log::RemoveSink(logSink);
    return code;
}

} // namespace platform
