#pragma once
// Writes what the player does as an input script (see ScriptedInput) that plays back frame for frame: after
// each Input::BeginFrame, the lines that make the same snapshot of keys and mouse pointer. Several sources
// holding one key are written as one, and presses that come and go inside a frame are kept. Typed text and
// the fingers of a touch screen have no line in a script and are not written.
#include <array>
#include <ostream>

#include "platform/input/Input.h"

namespace platform {

class InputRecorder {
public:
    explicit InputRecorder(std::ostream& out) : m_out(out) {}

    // Writes the lines of the snapshot just made by Input::BeginFrame as frame `frame` of the script (the
    // frame a script's line names is the one whose BeginFrame applies it).
    void RecordFrame(int frame);
    // How many event lines were written.
    int Lines() const { return m_lines; }

private:
    void Key(int frame, platform::Key key, bool down);
    void Mouse(int frame, Vec2 position, const char* action);

    std::ostream& m_out;
    std::array<bool, KEY_COUNT> m_held{};
    bool m_mousePressed = false;
    Vec2 m_mousePosition;
    int m_lines = 0;
};

} // namespace platform
