/*
 * Collects queued key, mouse, touch and text events and turns them once a frame into the state the
 * getters return. The Queue functions only append to one queue; BeginFrame clears the one-frame
 * flags, ages the touches, replays the queue in order through Apply and then rebuilds the touch
 * and pointer lists. All of it shares the single InputState behind S(), so a queued event stays
 * invisible until the next BeginFrame. No lock guards that state, so queuing and BeginFrame belong
 * on one thread.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <variant>
#include <vector>

namespace platform {
namespace {

// Indexed by the value of Key, so the order must match the enum: KeyName reads the entry at the
// key's value and KeyFromName casts the index back.
constexpr std::array<std::string_view, KEY_COUNT> KEY_NAMES = {
    "Left", "Right", "Up", "Down", "Space", "D", "O", "P", "S", "Escape", "F11", "Enter", "Backspace", "F3"};

struct KeyEvent {
    Key key;
    bool down;
    InputSource source;
};
struct MouseEvent {
    PointerAction action;
    Vec2 position;
};
struct TouchEvent {
    std::int64_t finger;
    PointerAction action;
    Vec2 position;
};
struct TextEvent {
    std::string text;
};
struct ReleaseAllEvent {};
using Event = std::variant<KeyEvent, MouseEvent, TouchEvent, TextEvent, ReleaseAllEvent>;

// heldBy is the lasting state, while down and up are edges that BeginFrame clears. A press and
// release in one frame leave both edges set and heldBy at 0.
struct KeyState {
    std::uint32_t heldBy = 0; // one bit per InputSource
    bool down = false, up = false;
};

// The device may reuse its finger id while an ended entry with that id is still listed, so the id
// alone does not identify an entry.
struct Finger {
    std::int64_t finger = 0;
    Touch touch;
    Vec2 pressPosition;
    bool downThisFrame = false, upThisFrame = false;
    // Lifted in the frame it landed: it shows Began now and Ended next frame.
    bool endPending = false;
};

struct InputState {
    std::vector<Event> queue;
    std::array<KeyState, KEY_COUNT> keys{};
    std::vector<Finger> fingers;
    Pointer mouse;
    std::vector<Touch> touches;    // snapshot
    std::vector<Pointer> pointers; // snapshot
    std::string text;
    int frames = 0;
    bool textInputWanted = false;
};

InputState& S() {
    static InputState s;
    return s;
}

// There is no range check, so the key must be one of the enumerators.
KeyState& K(Key key) {
    return S().keys[static_cast<size_t>(key)];
}

// Raises an edge only when the mask leaves or reaches zero. Keyboard (bit 0) and then
// ControllerButton (bit 2) pressing Left take heldBy from 0 to 1 to 5 with down raised once;
// letting go of the keyboard gives 4 and no edge, and the controller's release gives 0 and sets
// up.
void ApplyKey(const KeyEvent& e) {
    KeyState& k = K(e.key);
    std::uint32_t bit = 1u << static_cast<unsigned>(e.source);
    if (e.down) {
        if (k.heldBy & bit)
            return; // repeat
        if (k.heldBy == 0)
            k.down = true;
        k.heldBy |= bit;
    } else {
        if (!(k.heldBy & bit))
            return;
        k.heldBy &= ~bit;
        if (k.heldBy == 0)
            k.up = true;
    }
}

// The position follows every event, but a Down while pressed changes nothing else, so
// pressPosition stays where the current press began.
void ApplyMouse(const MouseEvent& e) {
    Pointer& m = S().mouse;
    m.position = e.position;
    if (e.action == PointerAction::Down && !m.pressed) {
        m.pressed = true;
        m.down = true;
        m.pressPosition = e.position;
    } else if (e.action == PointerAction::Up && m.pressed) {
        m.pressed = false;
        m.up = true;
    }
}

// Ended touches still in the list keep their ids, so with 1 and 3 present the next is 2, and an id
// is not given out again in the frame its touch ends.
int FreeTouchId() {
    const auto& fingers = S().fingers;
    for (int id = 1;; ++id)
        if (std::none_of(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.touch.id == id; }))
            return id;
}

void ApplyTouch(const TouchEvent& e) {
    auto& fingers = S().fingers;
    auto it = std::find_if(fingers.begin(), fingers.end(), [&](const Finger& f) {
        // Lifted entries no longer match, so the same finger landing again within the frame starts
        // a new touch instead of reviving the old one.
        return f.finger == e.finger && f.touch.phase != TouchPhase::Ended && !f.endPending;
    });
    if (it == fingers.end()) {
        if (e.action != PointerAction::Down)
            return; // a finger we never saw land
        Finger f;
        f.finger = e.finger;
        f.touch = {FreeTouchId(), e.position, TouchPhase::Began};
        f.pressPosition = e.position;
        f.downThisFrame = true;
        fingers.push_back(f);
        return;
    }
    it->touch.position = e.position;
    if (e.action == PointerAction::Up) {
        it->upThisFrame = true;
        // A touch has one phase per frame. Setting Ended here would hide Began from the snapshot,
        // so BeginFrame sets it a frame later.
        if (it->touch.phase == TouchPhase::Began && it->downThisFrame)
            it->endPending = true;
        else
            it->touch.phase = TouchPhase::Ended;
    } else if (it->touch.phase != TouchPhase::Began || !it->downThisFrame) {
        // Not reached in the landing frame, where Began has to stay and only the position changes.
        it->touch.phase = TouchPhase::Moved; // a second Down for a held finger counts as a move
    }
}

// A real release that arrives later finds the source's bit already clear and is ignored, so it
// gives no second key up.
void ApplyReleaseAll() {
    for (int k = 0; k < KEY_COUNT; ++k) {
        KeyState& key = S().keys[static_cast<size_t>(k)];
        if (key.heldBy != 0) {
            key.heldBy = 0;
            key.up = true;
        }
    }
    if (S().mouse.pressed)
        ApplyMouse({PointerAction::Up, S().mouse.position});
    std::vector<Finger> held = S().fingers;
    for (const Finger& f : held)
        ApplyTouch({f.finger, PointerAction::Up, f.touch.position});
}

void Apply(const Event& event) {
    std::visit(
        [](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, KeyEvent>) {
                ApplyKey(e);
            } else if constexpr (std::is_same_v<T, MouseEvent>) {
                ApplyMouse(e);
            } else if constexpr (std::is_same_v<T, TouchEvent>) {
                ApplyTouch(e);
            } else if constexpr (std::is_same_v<T, TextEvent>) {
                S().text += e.text;
            } else {
                // ReleaseAllEvent is the one type left for this branch. A new event type without
                // its own branch would land here and release everything.
                ApplyReleaseAll();
            }
        },
        event);
}

} // namespace

std::string_view KeyName(Key key) {
    auto i = static_cast<size_t>(key);
    return i < KEY_NAMES.size() ? KEY_NAMES[i] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < KEY_NAMES.size(); ++i) {
        std::string_view known = KEY_NAMES[i];
        // The lengths are compared first because std::equal reads as many characters from name as
        // known has.
        if (known.size() == name.size() &&
            std::equal(known.begin(), known.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return static_cast<Key>(i);
    }
    return std::nullopt;
}

bool Input::GetKey(Key key) {
    return K(key).heldBy != 0;
}
bool Input::GetKeyDown(Key key) {
    return K(key).down;
}
bool Input::GetKeyUp(Key key) {
    return K(key).up;
}
int Input::TouchCount() {
    return static_cast<int>(S().touches.size());
}
std::span<const Touch> Input::Touches() {
    return S().touches;
}
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount())
        return {};
    return S().touches[static_cast<size_t>(index)];
}
std::span<const Pointer> Input::Pointers() {
    return S().pointers;
}
const Pointer& Input::Mouse() {
    return S().mouse;
}
const std::string& Input::TextTyped() {
    return S().text;
}
int Input::FrameCount() {
    return S().frames;
}

void Input::QueueKey(Key key, bool down, InputSource source) {
    S().queue.emplace_back(KeyEvent{key, down, source});
}
void Input::QueuePointer(PointerAction action, Vec2 position) {
    S().queue.emplace_back(MouseEvent{action, position});
}
void Input::QueueTouch(std::int64_t finger, PointerAction action, Vec2 position) {
    S().queue.emplace_back(TouchEvent{finger, action, position});
}
// The text is copied into the event, so the caller's bytes need to last only for this call.
void Input::QueueText(std::string_view utf8) {
    if (!utf8.empty())
        S().queue.emplace_back(TextEvent{std::string(utf8)});
}
void Input::QueueReleaseAll() {
    S().queue.emplace_back(ReleaseAllEvent{});
}

void Input::BeginFrame() {
    InputState& s = S();
    ++s.frames;
    for (KeyState& k : s.keys)
        k.down = k.up = false;
    s.text.clear();
    s.mouse.down = s.mouse.up = false;

    // Touches that ended last frame leave; the others are stationary until an event says otherwise.
    std::erase_if(s.fingers, [](const Finger& f) { return f.touch.phase == TouchPhase::Ended; });
    // Runs after the erase, so a touch turned Ended here is still shown this frame. A tap that
    // lands and lifts in frame 5 shows Began in 5 and Ended in 6 and is gone in 7; its pointer
    // reports up in 5 only.
    for (Finger& f : s.fingers) {
        f.downThisFrame = f.upThisFrame = false;
        if (f.endPending) {
            f.endPending = false;
            f.touch.phase = TouchPhase::Ended;
        } else {
            f.touch.phase = TouchPhase::Stationary;
        }
    }

    // Events queued while applying (none today) wait for the next frame.
    std::vector<Event> events;
    events.swap(s.queue);
    for (const Event& e : events)
        Apply(e);

    s.touches.clear();
    s.pointers.clear();
    s.mouse.id = MOUSE_POINTER_ID;
    s.pointers.push_back(s.mouse);
    for (const Finger& f : s.fingers) {
        s.touches.push_back(f.touch);
        // A tap waiting for its end still shows Began although the finger is up, so the phase
        // alone would report it as pressed.
        bool pressed = f.touch.phase != TouchPhase::Ended && !f.endPending;
        s.pointers.push_back(
            {f.touch.id, f.touch.position, f.pressPosition, pressed, f.downThisFrame, f.upThisFrame, true});
    }
}

void Input::StartTextInput() {
    S().textInputWanted = true;
}
void Input::StopTextInput() {
    S().textInputWanted = false;
}
bool Input::IsTextInputWanted() {
    return S().textInputWanted;
}

// The state lives as long as the process, so a fresh one is assigned; this also drops queued
// events and sets the frame count back to 0.
void Input::ResetForTests() {
    S() = InputState{};
}

} // namespace platform
