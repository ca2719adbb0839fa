#include "platform/input/InputRecorder.h"

#include <charconv>

namespace platform {
namespace {
// The shortest text that reads back as the same float.
std::string_view Number(float v, std::array<char, 32>& buffer) {
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    return ec == std::errc() ? std::string_view(buffer.data(), size_t(end - buffer.data())) : "0";
}
} // namespace

void InputRecorder::Key(int frame, platform::Key key, bool down) {
    m_out << frame << ' ' << KeyName(key) << (down ? " down\n" : " up\n");
    ++m_lines;
}

void InputRecorder::Mouse(int frame, Vec2 position, const char* action) {
    std::array<char, 32> x, y;
    m_out << frame << " touch " << Number(position.x, x) << ' ' << Number(position.y, y) << ' ' << action
          << '\n';
    m_mousePosition = position;
    ++m_lines;
}

void InputRecorder::RecordFrame(int frame) {
    const int linesBefore = m_lines;
    for (int i = 0; i < KEY_COUNT; ++i) {
        const auto key = static_cast<platform::Key>(i);
        const bool was = m_held[size_t(i)], down = Input::GetKeyDown(key), up = Input::GetKeyUp(key);
        const bool now = Input::GetKey(key);
        bool held = was;
        // A release of what was held, a new press, a press let go inside the frame, then the end state.
        if (was && up) {
            Key(frame, key, false);
            held = false;
        }
        if (down) {
            Key(frame, key, true);
            held = true;
        }
        if (!was && up) {
            Key(frame, key, false);
            held = false;
        }
        if (held != now)
            Key(frame, key, now);
        m_held[size_t(i)] = now;
    }

    // The mouse: the same steps, each press at the place the latest press began.
    const Pointer& m = Input::Mouse();
    const bool was = m_mousePressed;
    bool held = was;
    if (was && m.up) {
        Mouse(frame, m.down ? m.pressPosition : m.position, "up");
        held = false;
    }
    if (m.down) {
        if (!was && m.up && m.pressed) {
            Mouse(frame, m.pressPosition, "down");
            Mouse(frame, m.pressPosition, "up");
        }
        Mouse(frame, m.pressPosition, "down");
        held = true;
    }
    if (held && !m.pressed)
        Mouse(frame, m.position, "up");
    if (m.position.x != m_mousePosition.x || m.position.y != m_mousePosition.y)
        Mouse(frame, m.position, "move");
    m_mousePressed = m.pressed;
    // A run that ends badly keeps what it recorded.
    if (m_lines != linesBefore)
        m_out.flush();
}

} // namespace platform
