#pragma once
// The game's desktop window: an SDL window with its renderer, HiDPI-aware, F11 for full screen. PollEvents
// feeds the input queue and reports what the application must react to. Headless runs make no window;
// they draw with SdlRenderer::CreateOffscreen.
#include "platform/input/SdlInput.h"
#include "platform/render/SdlRenderer.h"

#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace platform {

struct WindowOptions {
    std::string title = "Emberfall";
    int width = 1280, height = 720; // window points
    bool fullscreen = false;
    bool accelerated = true; // falls back to software when not available
    bool vsync = true;
};

struct AppEvents {
    bool quitRequested = false;
    bool resized = false;
    // Set when the pause state changed during this poll: true on losing focus or being minimised, false on
    // getting both back. A loss and a return inside one poll report nothing.
    std::optional<bool> pauseChanged;
};

class Window {
public:
    // Null when SDL cannot make a window (logged). Under SDL_VIDEODRIVER=dummy it makes a software one.
    static std::unique_ptr<Window> Create(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's events: input goes to the Input queue (call Input::BeginFrame after), window events
    // come back here. Also switches the platform's text input to follow Input::IsTextInputWanted().
    AppEvents PollEvents();

    SdlRenderer& GetRenderer() { return *m_renderer; }
    void SetFullscreen(bool on);
    bool IsFullscreen() const { return m_fullscreen; }
    bool IsPaused() const { return !m_focused || m_minimised; }
    // In pixels (larger than the window's points on HiDPI screens); Device's screen size follows it.
    PixelSize DrawableSize() const;
    const SdlInput& GetSdlInput() const { return m_input; }
    SDL_Window* Handle() const { return m_window; }

private:
    Window() = default;
    // Reads the drawable size and hands it to the renderer, the device settings and the input scaling.
    void SyncSize();

    SDL_Window* m_window = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
    SdlInput m_input;
    unsigned m_subsystems = 0;
    bool m_fullscreen = false;
    bool m_focused = true;
    bool m_minimised = false;
};

} // namespace platform
