/*
 * Opens the SDL window with its renderer and turns SDL's event stream into input and a short
 * report for the application. Create builds the parts in order, and the destructor takes them down
 * in reverse, also after a failed start. PollEvents passes events to the input translator and
 * notes quit, size, focus and minimise changes as it drains the queue; size and pause are acted on
 * once, after the queue is empty. SyncSize is the one place that spreads a new size to the
 * renderer, Device and the input scaling.
 */
#include "platform/app/Window.h"

#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

// Reads the environment because Create needs the answer before SDL's video has started. The match
// is exact, so a list of several drivers does not count.
bool HeadlessVideoDriver() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver)
        return false;
    std::string_view d(driver);
    return d == "dummy" || d == "offscreen";
}

} // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    // The hints come before SDL_InitSubSystem and the window, since SDL reads some of them only
    // while it starts up.
    SDL_SetHint(SDL_HINT_APP_NAME, "Emberfall");
    // Each finger is its own pointer, and the mouse is never a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    bool accelerated = options.accelerated;
    if (HeadlessVideoDriver()) {
        // The dummy and offscreen drivers have no GPU: draw in software into the window's framebuffer.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        accelerated = false;
    }

    // The window class the desktop entry names (StartupWMClass), so the desktop groups the window with it.
    SDL_SetHint("SDL_VIDEO_X11_WMCLASS", "emberfall");
    SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", "emberfall");
    SDL_SetHint("SDL_APP_ID", "emberfall");

    // The constructor is private, so std::make_unique cannot be used. From here on an early return
    // destroys the half-built window, and its destructor releases what was made so far.
    std::unique_ptr<Window> window(new Window());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("app", "SDL video did not start: {0}", SDL_GetError());
        return nullptr;
    }
    // Records what did start, so that the destructor quits exactly that. SDL counts these starts,
    // and an unmatched quit would take a subsystem from another user. Game controllers are added
    // only on success, as the game can run without them.
    window->m_subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        window->m_subsystems |= SDL_INIT_GAMECONTROLLER;
    else
        Log::Warn("app", "game controllers are off: {0}", SDL_GetError());

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
    if (!window->m_window) {
        Log::Error("app", "window not created: {0}", SDL_GetError());
        return nullptr;
    }
    window->m_fullscreen = options.fullscreen;
    window->m_renderer = SdlRenderer::CreateForWindow(window->m_window, accelerated, options.vsync);
    if (!window->m_renderer)
        return nullptr;

    SDL_DisplayMode mode{};
    // SDL reports a rate of 0 when it does not know it; Device then keeps the rate it had.
    if (SDL_GetWindowDisplayMode(window->m_window, &mode) == 0 && mode.refresh_rate > 0)
        Device::SetDisplayRefreshRate(mode.refresh_rate);
    window->SyncSize();
    // The text input SDL may start by itself on desktop stays off until a field asks for it.
    SDL_StopTextInput();
    return window;
}

Window::~Window() {
    // The renderer draws into the window and must go before it; the subsystems go last because
    // destroying the window still needs video.
    m_renderer.reset();
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_subsystems)
        SDL_QuitSubSystem(m_subsystems);
}

PixelSize Window::DrawableSize() const {
    return m_renderer->ScreenSize();
}

void Window::SyncSize() {
    // The refresh comes first, as ScreenSize is then read for both Device and the input.
    m_renderer->RefreshScreenSize();
    PixelSize pixels = m_renderer->ScreenSize();
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(m_window, &pointsW, &pointsH);
    Device::SetScreenSize(pixels.width, pixels.height);
    m_input.SetDrawableSize(pixels);
    // Pixels per window point: a 1280x720 window with 2560x1440 pixels gives 2 on both axes. A
    // zero size would divide by zero, so the earlier scale is kept.
    if (pointsW > 0 && pointsH > 0)
        m_input.SetPointScale({static_cast<float>(pixels.width) / static_cast<float>(pointsW),
                               static_cast<float>(pixels.height) / static_cast<float>(pointsH)});
}

void Window::SetFullscreen(bool on) {
    // On failure the flag and sizes stay as they were, so IsFullscreen still matches the window
    // and the next F11 tries the same switch again.
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn("app", "full screen {0} failed: {1}", on ? "on" : "off", SDL_GetError());
        return;
    }
    m_fullscreen = on;
    SyncSize();
}

AppEvents Window::PollEvents() {
    bool wanted = Input::IsTextInputWanted();
    // SDL is told only when its state differs from the wish, not on each poll.
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wanted)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }

    AppEvents result;
    // Taken before the loop and compared after it, so that only the net change is reported.
    bool wasPaused = IsPaused();
    Uint32 id = SDL_GetWindowID(m_window);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The translator gets each event, including those handled below.
        m_input.Translate(e);
        switch (e.type) {
        case SDL_QUIT:
            result.quitRequested = true;
            break;
        case SDL_KEYDOWN:
            // Key repeat is ignored, or holding F11 would keep flipping the mode.
            if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat)
                SetFullscreen(!m_fullscreen);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != id)
                break;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                result.quitRequested = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                m_focused = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                m_focused = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                m_minimised = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            // A minimised window can come back maximised, so this event ends the minimised state
            // as well.
            case SDL_WINDOWEVENT_MAXIMIZED:
                m_minimised = false;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                result.resized = true;
                break;
            default:
                break;
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
            Log::Warn("app", "the render device was reset; textures are lost");
            break;
        default:
            break;
        }
    }
    // Several size events in one poll lead to a single sync, with the final size.
    if (result.resized)
        SyncSize();
    if (IsPaused() != wasPaused) {
        result.pauseChanged = IsPaused();
        // Keys and presses held when the window went away would otherwise stay down.
        if (IsPaused())
            Input::QueueReleaseAll();
    }
    return result;
}

} // namespace platform
