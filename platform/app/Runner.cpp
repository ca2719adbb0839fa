#include "platform/app/Runner.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioDevice.h"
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
#include "platform/time/Time.h"

namespace platform {
namespace {
struct RunnerState {
    std::map<std::string, std::function<nlohmann::json()>> state;
    std::map<std::string, std::function<nlohmann::json()>> trace;
    bool quit = false;
    bool headless = false;
};
RunnerState& R() {
    static RunnerState r;
    return r;
}

nlohmann::json ObjectCounts() {
    nlohmann::json counts = nlohmann::json::object();
    std::vector<GameObject*> stack = Scene::Get().RootObjects();
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->IsPendingDestroy())
            continue;
        counts[g->name()] = counts.value(g->name(), 0) + 1;
        for (auto* c : g->children())
            stack.push_back(c);
    }
    return counts;
}

// The log file beside the store: every line of the run, for players' bug reports.
int OpenLogFile(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir / "logs", ec);
    auto file = std::make_shared<std::ofstream>(dir / "logs" / "emberfall.log", std::ios::trunc);
    if (!*file)
        return 0;
    return Log::AddSink([file](const LogLine& l) {
        static const char* names[] = {"DEBUG", "INFO", "WARN", "ERROR"};
        *file << "[" << names[int(l.level)] << "] [" << l.tag << "] " << l.text << "\n";
        file->flush();
    });
}

// Headless pictures cost more than the rest of a frame: only the frames a screenshot captures are
// rasterised. Every frame still runs its drawing pass (cameras, layouts and text measurement are part of
// it), so a run plays out the same whether or not anything is captured.
bool CapturesFrame(const RunnerOptions& o, int64_t frame) {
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
            if (r.SaveScreenshot(s.file))
                Log::Info("runner", "Screenshot of frame {0} written to {1}", frame, s.file);
            else
                Log::Error("runner", "Could not write the screenshot {0}", s.file);
        }
    }
}
} // namespace

void Runner::SetStateField(const std::string& key, std::function<nlohmann::json()> fn) {
    R().state[key] = std::move(fn);
}
void Runner::SetTraceField(const std::string& key, std::function<nlohmann::json()> fn) {
    R().trace[key] = std::move(fn);
}
void Runner::ClearFields() {
    R().state.clear();
    R().trace.clear();
}
void Runner::RequestQuit() {
    R().quit = true;
}
bool Runner::IsHeadless() {
    return R().headless;
}

nlohmann::json Runner::StateSummary() {
    nlohmann::json s;
    s["frames"] = Time::frameCount();
    s["scene"] = "Engine";
    s["timeScale"] = TimeScale::Effective();
    s["errors"] = Log::Errors();
    s["objects"] = ObjectCounts();
    for (auto& [k, fn] : R().state) {
        nlohmann::json v = fn();
        if (!v.is_null())
            s[k] = std::move(v);
    }
    return s;
}

int Runner::Run(const RunnerOptions& o, const std::function<void(const RunnerOptions&)>& boot) {
    R().quit = false;
    R().headless = o.headless;
    if (!o.appId.empty())
        Device::SetApplicationId(o.appId);
    Random::Seed(uint32_t(o.seed));

    std::filesystem::path dataDir =
        o.dataDir.empty() ? Storage::DefaultDataDir() : std::filesystem::path(o.dataDir);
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
        if (!window)
            Log::Warn("runner", "No window could be made; running headless instead");
    }
    if (window) {
        renderer = &window->GetRenderer();
        int hz = 60;
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
            hz = mode.refresh_rate;
        Device::SetDisplayRefreshRate(hz);
    } else {
        R().headless = true;
        offscreen = SdlRenderer::CreateOffscreen({o.width, o.height});
        renderer = offscreen.get();
        Device::SetScreenSize(o.width, o.height);
        Log::Info("runner", "Running headless at {0} frames per second", o.fps);
    }
    RenderSystem& rs = RenderSystem::Install();
    // Headless runs stay silent (the mixer still advances on the frame clock).
    if (!R().headless)
        AudioDevice::Open();

    ScriptedInput script;
    if (!o.inputFile.empty())
        script.Load(o.inputFile);
    std::ofstream trace;
    if (!o.traceFile.empty()) {
        trace.open(o.traceFile, std::ios::trunc);
        if (!trace)
            Log::Error("runner", "Cannot write the trace file {0}", o.traceFile);
    }

    boot(o);

    const float fixedDt = 1.f / float(o.fps);
    auto last = std::chrono::steady_clock::now();
    int64_t frame = 0;
    bool finalShotsTaken = false;
    while (!R().quit) {
        if (o.frames >= 0 && frame >= o.frames)
            break;
        if (window) {
            AppEvents ev = window->PollEvents();
            if (ev.quitRequested)
                break;
            if (ev.pauseChanged)
                Scene::Get().ApplicationPause(*ev.pauseChanged);
        }
        if (R().headless)
            script.EventsForFrame(int(frame + 1));
        Input::BeginFrame();

        float dt = fixedDt;
        if (!R().headless) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        if (offscreen)
            offscreen->SetRasterising(o.rasteriseEveryFrame || CapturesFrame(o, Time::frameCount() + 1));
        renderer->BeginFrame(rs.clearColor);
        Engine::Tick(dt, renderer);
        frame = Time::frameCount();
        // The last frame's pictures are taken before presenting (a window's back buffer is gone after).
        bool lastFrame = o.frames >= 0 && frame >= o.frames;
        TakeScreenshots(*renderer, o, frame, lastFrame);
        finalShotsTaken = lastFrame;
        renderer->EndFrame();

        if (trace) {
            nlohmann::json line;
            line["frame"] = frame;
            for (auto& [k, fn] : R().trace) {
                nlohmann::json v = fn();
                if (!v.is_null())
                    line[k] = std::move(v);
            }
            trace << line.dump() << "\n";
        }
        if (!R().headless) {
            // Frame limiter: the display rate capped at 60, sleeping rather than spinning.
            int target = std::min(60, std::max(1, Device::DisplayRefreshRate()));
            auto budget = std::chrono::duration<double>(1.0 / target);
            auto spent = std::chrono::steady_clock::now() - last;
            if (spent < budget)
                std::this_thread::sleep_for(budget - spent);
        }
    }
    if (!finalShotsTaken)
        TakeScreenshots(*renderer, o, frame, true);

    nlohmann::json summary = StateSummary();
    Scene::Get().ApplicationQuit();
    AudioDevice::Close();
    if (!o.stateOut.empty()) {
        std::ofstream out(o.stateOut, std::ios::trunc);
        if (out)
            out << summary.dump(2) << "\n";
        else
            Log::Error("runner", "Cannot write the state file {0}", o.stateOut);
    }
    if (logSink)
        Log::RemoveSink(logSink);
    return 0;
}

} // namespace platform
