/*
 * Translates SDL events for keyboard, mouse, fingers, typed text and game controllers into queued
 * Input events. Translate takes one event at a time, and its effect shows after the next
 * Input::BeginFrame. Controllers need state of their own: m_controllers maps an SDL instance id to
 * the open handle, the stick directions now held and the counts of held buttons, so that
 * unplugging a controller can let go of its keys. A handle opened here is closed on removal or in
 * the destructor.
 */
#include "platform/input/SdlInput.h"

#include "platform/log/Log.h"

#include <SDL.h>

namespace platform {
namespace {

// The order is the slot numbering of a controller's stick array, which OnAxis and Release share.
constexpr Key STICK_KEYS[4] = {Key::Left, Key::Right, Key::Up, Key::Down};

// Each axis has its own factor: x 100 with a scale of 2 becomes 200.
Vec2 MousePosition(int x, int y, Vec2 scale) {
    return {static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y};
}

} // namespace

// Removed controllers have left the map, so none is closed twice. This must run before SDL's
// controller subsystem shuts down, and it queues no key releases.
SdlInput::~SdlInput() {
    for (auto& [id, c] : m_controllers)
        SDL_GameControllerClose(c.handle);
}

// Scancodes name a key's physical place, not the letter printed on it, so the letter keys here
// stay in the same spot on every keyboard layout.
std::optional<Key> SdlInput::KeyForScancode(int scancode) {
    switch (scancode) {
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_D:
        return Key::D;
    case SDL_SCANCODE_O:
        return Key::O;
    case SDL_SCANCODE_P:
        return Key::P;
    case SDL_SCANCODE_S:
        return Key::S;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_F11:
        return Key::F11;
    case SDL_SCANCODE_F3:
        return Key::F3;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return Key::Enter;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    default:
        return std::nullopt;
    }
}

std::optional<Key> SdlInput::KeyForControllerButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Key::Down;
    case SDL_CONTROLLER_BUTTON_A:
        return Key::Space;
    case SDL_CONTROLLER_BUTTON_X:
        return Key::S;
    case SDL_CONTROLLER_BUTTON_B:
        return Key::D;
    case SDL_CONTROLLER_BUTTON_START:
    case SDL_CONTROLLER_BUTTON_BACK: // the phone's back button
        return Key::Escape;
    default:
        return std::nullopt;
    }
}

// Treats one stick axis as two opposite keys. Both are updated on each event, so a swing from full
// left to full right that arrives as one event releases Left and presses Right. Other axes, such
// as the triggers, are ignored.
void SdlInput::OnAxis(Controller& c, int axis, int value) {
    int negative, positive;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        negative = 0; // Left
        positive = 1; // Right
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        negative = 2; // Up: SDL's y axis points down
        positive = 3;
    } else {
        return;
    }
    // SDL reports -32768 to 32767, so v runs from about -1 to 1. A value of -16384 gives about
    // -0.5, so the negative slot gets 0.5 and the positive one -0.5.
    float v = static_cast<float>(value) / 32767.0f;
    auto update = [&](int slot, float amount) {
        // A free direction is tested against STICK_PRESS and a held one against STICK_RELEASE. A
        // release value below the press value keeps a stick resting near the press point from
        // flickering between down and up.
        bool held = c.stick[slot] ? amount > STICK_RELEASE : amount > STICK_PRESS;
        if (held == c.stick[slot])
            return;
        c.stick[slot] = held;
        Input::QueueKey(STICK_KEYS[slot], held, InputSource::ControllerStick);
    };
    update(negative, -v);
    update(positive, v);
}

// Queues the releases that a removed controller can no longer send. One per key is enough whatever
// the count, since Input keeps a single bit per source. The state in c is not reset, so the caller
// must drop the entry afterwards.
void SdlInput::Release(Controller& c) {
    for (int slot = 0; slot < 4; ++slot)
        if (c.stick[slot])
            Input::QueueKey(STICK_KEYS[slot], false, InputSource::ControllerStick);
    for (auto& [key, count] : c.buttonsHeld)
        if (count > 0)
            Input::QueueKey(key, false, InputSource::ControllerButton);
}

// The result tells whether the type of event is handled here, not whether anything was queued: key
// repeats and unmapped buttons return true as well.
bool SdlInput::Translate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat)
            return true;
        auto key = KeyForScancode(e.key.keysym.scancode);
        if (key) {
            // Return and keypad Enter give the same key, so each needs its own source; otherwise
            // letting go of one would release the key while the other is held.
            InputSource source = e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER ? InputSource::KeyboardAlt
                                                                                : InputSource::Keyboard;
            Input::QueueKey(*key, e.type == SDL_KEYDOWN, source);
        }
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            return true; // a finger, already seen as a touch
        Input::QueuePointer(PointerAction::Move, MousePosition(e.motion.x, e.motion.y, m_pointScale));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also makes mouse events out of touches; without the first test a tap would count
        // both as a touch and as a click.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            return true;
        Input::QueuePointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                            MousePosition(e.button.x, e.button.y, m_pointScale));
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        PointerAction action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                               : e.type == SDL_FINGERUP ? PointerAction::Up
                                                        : PointerAction::Move;
        // SDL gives finger positions as fractions of the window, so x 0.5 on a drawable 1280 wide
        // becomes 640. The mouse scale does not apply to them.
        Vec2 position{e.tfinger.x * static_cast<float>(m_drawable.width),
                      e.tfinger.y * static_cast<float>(m_drawable.height)};
        Input::QueueTouch(static_cast<std::int64_t>(e.tfinger.fingerId), action, position);
        return true;
    }
    case SDL_TEXTINPUT:
        Input::QueueText(e.text.text);
        return true;
    case SDL_CONTROLLERDEVICEADDED: {
        // For this event, which is a device index; the other controller events carry the instance
        // id, so the map is keyed by that.
        int instance = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
        if (m_controllers.count(instance))
            return true; // already open (SDL announces present pads at start)
        SDL_GameController* handle = SDL_GameControllerOpen(e.cdevice.which);
        if (!handle) {
            Log::Warn("input", "game controller {0} not opened: {1}", e.cdevice.which, SDL_GetError());
            return true;
        }
        m_controllers[instance].handle = handle;
        const char* name = SDL_GameControllerName(handle);
        Log::Info("input", "game controller connected: {0}", name ? name : "unnamed");
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = m_controllers.find(e.cdevice.which);
        if (it == m_controllers.end())
            return true;
        // Must come before the erase, which destroys the held state that Release reads.
        Release(it->second);
        SDL_GameControllerClose(it->second.handle);
        m_controllers.erase(it);
        Log::Info("input", "game controller disconnected");
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto key = KeyForControllerButton(e.cbutton.button);
        if (!key)
            return true;
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (auto it = m_controllers.find(e.cbutton.which); it != m_controllers.end()) {
            int& count = it->second.buttonsHeld[*key];
            // The floor of 0 absorbs a release whose press was not counted, such as that of a
            // button pressed before the controller was opened.
            count = std::max(0, count + (down ? 1 : -1));
        }
        Input::QueueKey(*key, down, InputSource::ControllerButton);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = m_controllers.find(e.caxis.which);
        // Without an entry there is no earlier stick state to compare with, so the event is
        // dropped.
        if (it != m_controllers.end())
            OnAxis(it->second, e.caxis.axis, e.caxis.value);
        return true;
    }
    default:
        return false;
    }
}

} // namespace platform
