#pragma once
// Input played from a script file, for headless runs and scenario tests. One event a line:
//   FRAME KEY down|up              e.g. "12 Right down"  (key names as KeyName gives them, any case)
//   FRAME touch X Y down|up|move   e.g. "40 touch 640 360 down"  (screen pixels, origin top-left)
// Blank lines and lines starting with '#' are ignored. A malformed line (a position that is not a finite
// number among them) is logged with the file, its line number and the reason, and skipped; past the first
// MAX_LOGGED_LINES only their count is logged. A file larger than MAX_SCRIPT_BYTES is refused unread. A
// scripted touch is the mouse pointer unless SetTouchAsFinger(true) makes it one finger of a touch screen (it
// then counts in Input::TouchCount()).
#include "platform/input/Input.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ScriptedInput {
public:
    struct Event {
        enum class Kind { Key, Touch };
        int frame = 0;
        Kind kind = Kind::Key;
        Key key = Key::Left;
        bool down = false;                          // Key
        PointerAction action = PointerAction::Down; // Touch
        Vec2 position;                              // Touch
        int line = 0;
    };

    static constexpr std::size_t MAX_SCRIPT_BYTES = 16u << 20;
    static constexpr int MAX_LOGGED_LINES = 20;

    // Reads and parses the file; false (logged) when it cannot be read or is too large. Replaces earlier
    // events.
    bool Load(const std::string& path);
    // Parses `text`; `sourceName` names it in log lines. Replaces earlier events.
    void Parse(std::string_view text, std::string_view sourceName);
    void SetTouchAsFinger(bool asFinger) { m_touchAsFinger = asFinger; }

    // Queues frame `frame`'s events into Input, in the order written.
    void EventsForFrame(int frame) const;

    // Sorted by frame, keeping the written order inside a frame.
    const std::vector<Event>& Events() const { return m_events; }
    // The last frame with an event; -1 when there is none.
    int LastFrame() const { return m_events.empty() ? -1 : m_events.back().frame; }
    int MalformedLines() const { return m_malformed; }

    // The finger id scripted touches use when they are fingers.
    static constexpr std::int64_t SCRIPT_FINGER = 0;

private:
    std::vector<Event> m_events;
    int m_malformed = 0;
    bool m_touchAsFinger = false;
};

} // namespace platform
