#pragma once
// Turns SDL events into Input's queue: keys by scancode (layout-independent), the mouse as the pointer,
// fingers as touches, typed text, and game controllers (hot-plugged) onto the same logical keys.
//
// Keyboard: arrows -> Left/Right/Up/Down, Space, D, O, P, S, Escape, F11, F3, Return and keypad Enter -> Enter,
// Backspace. There are no WASD alternatives: D and S are game keys of their own.
// Controller: D-pad and left stick -> Left/Right/Up/Down, South (A) -> Space, West (X) -> S, East (B) -> D,
// Start -> Escape.
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

#include <map>
#include <optional>

union SDL_Event;
struct _SDL_GameController;

namespace platform {

class SdlInput {
public:
    // The stick counts as pressed past this share of its travel and released below the second (hysteresis).
    static constexpr float STICK_PRESS = 0.5f;
    static constexpr float STICK_RELEASE = 0.35f;

    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Mouse positions arrive in window points; this many drawable pixels per point (HiDPI).
    void SetPointScale(Vec2 pixelsPerPoint) { m_pointScale = pixelsPerPoint; }
    // Finger positions arrive as 0..1 of the window; this is its size in pixels.
    void SetDrawableSize(PixelSize size) { m_drawable = size; }

    // Queues what `event` means for the game; false when it is not an input event.
    bool Translate(const SDL_Event& event);
    int ControllerCount() const { return static_cast<int>(m_controllers.size()); }

    static std::optional<Key> KeyForScancode(int scancode);
    static std::optional<Key> KeyForControllerButton(int button);

private:
    struct Controller {
        _SDL_GameController* handle = nullptr;
        bool stick[4] = {};             // Left, Right, Up, Down held by the stick
        std::map<Key, int> buttonsHeld; // how many buttons of this controller hold the key
    };
    void OnAxis(Controller& c, int axis, int value);
    void Release(Controller& c);

    std::map<int, Controller> m_controllers; // by joystick instance id
    Vec2 m_pointScale{1, 1};
    PixelSize m_drawable{1280, 720};
};

} // namespace platform
