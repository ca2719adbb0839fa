#pragma once
// The player's input as one snapshot per frame: logical keys, touches, UI pointers and typed text. Every
// source (the SDL window, a game controller, an input script, a test) queues events; BeginFrame, called once
// before the frame's updates, applies all that was queued since the last frame, so updates, physics
// callbacks and the UI all read the same state.
//
// Rules the snapshot keeps: a press and a release inside one frame give GetKeyDown and GetKeyUp both true
// and GetKey false; a key held by two sources (arrow key and D-pad) is released when the last lets go;
// a press of a key already held (OS key repeat) is no new press. The mouse is a pointer, never a touch, so
// TouchCount() stays 0 on a desktop without a touch screen.
#include "platform/math/Vector.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class Key { Left, Right, Up, Down, Space, D, O, P, S, Escape, F11, Enter, Backspace, F3 };
inline constexpr int KEY_COUNT = 14;

// "Left", "Space", "Escape", ... as written in input scripts.
std::string_view KeyName(Key key);
// Case-insensitive; nullopt for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

// Where a key event came from. Each source holds a key on its own (see the rules above).
enum class InputSource { Keyboard, KeyboardAlt, ControllerButton, ControllerStick, Script, Test };

enum class PointerAction { Down, Move, Up };

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = -1;   // 1, 2, ... the lowest free id when the finger lands; stable while it stays down
    Vec2 position; // screen pixels, origin top-left, y down
    TouchPhase phase = TouchPhase::Ended;
};

// A UI pointer: the mouse (id 0) or one touch (its touch id).
struct Pointer {
    int id = 0;
    Vec2 position;        // screen pixels at the end of the frame
    Vec2 pressPosition;   // where the latest press began
    bool pressed = false; // held at the end of the frame
    bool down = false;    // a press began this frame
    bool up = false;      // a release happened this frame
    bool isTouch = false;
};

class Input {
public:
    static constexpr int MOUSE_POINTER_ID = 0;

    // --- The snapshot (valid from one BeginFrame to the next) -----------------------------------------
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // Touches of this frame, ended ones included in the frame they end.
    static int TouchCount();
    static std::span<const Touch> Touches();
    // The touch at `index` of Touches(); a touch with id -1 when out of range.
    static Touch GetTouch(int index);
    // The mouse first, then one pointer per touch.
    static std::span<const Pointer> Pointers();
    static const Pointer& Mouse();
    // UTF-8 characters typed this frame while text input is on.
    static const std::string& TextTyped();
    // How many frames have begun.
    static int FrameCount();

    // --- The queue --------------------------------------------------------------------------------
    static void QueueKey(Key key, bool down, InputSource source = InputSource::Keyboard);
    // The mouse pointer (left button), position in screen pixels.
    static void QueuePointer(PointerAction action, Vec2 position);
    // One finger of a touch screen, by the device's finger id.
    static void QueueTouch(std::int64_t finger, PointerAction action, Vec2 position);
    static void QueueText(std::string_view utf8);
    // Lets go of everything held (focus lost, pause): key ups, pointer and touch releases.
    static void QueueReleaseAll();
    // Applies the queue and makes the frame's snapshot.
    static void BeginFrame();

    // --- Text input for a focused field ------------------------------------------------------------
    // The window turns the platform's text input on and off to follow this.
    static void StartTextInput();
    static void StopTextInput();
    static bool IsTextInputWanted();

    static void ResetForTests();
};

} // namespace platform
