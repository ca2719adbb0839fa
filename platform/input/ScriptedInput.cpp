/*
 * Turns the text of an input script into events sorted by frame and queues one frame's share into
 * Input on request. Load reads the file up to a size limit and hands the text to Parse, which
 * splits it into lines and words, has ParseLine fill an event for each and skips the lines it
 * rejects. EventsForFrame then searches the sorted list. What it queues takes effect at the next
 * Input::BeginFrame, so call it before that.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

// The words are views into the line, so they last only as long as the text given to Parse. A
// carriage return counts as white space, so CRLF line ends need no special care.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Succeeds only when the whole word is used: "12" gives 12, while "12x" stops at the x and fails.
template <class T> bool Number(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Only the first argument is converted, so the second must already be lower case.
bool Lower(std::string_view word, std::string_view lower) {
    return word.size() == lower.size() &&
           std::equal(word.begin(), word.end(), lower.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// A word as a log line shows it: long words are cut, so one huge line cannot flood the log.
std::string Shown(std::string_view word) {
    constexpr std::size_t MAX_SHOWN = 40;
    return word.size() <= MAX_SHOWN ? std::string(word) : std::string(word.substr(0, MAX_SHOWN)) + "...";
}

// Parses one line into `event`; returns the reason when it is malformed.
std::string ParseLine(const std::vector<std::string_view>& w, ScriptedInput::Event& event) {
    // Needs at least one word, which Parse ensures by skipping blank lines. After a failure the
    // event may be partly filled, and Parse drops it.
    if (!Number(w[0], event.frame) || event.frame < 0)
        return "frame \"" + Shown(w[0]) + "\" is not a whole number of at least 0";
    if (w.size() < 2)
        return "a key name or \"touch\" is missing after the frame";
    if (Lower(w[1], "touch")) {
        event.kind = ScriptedInput::Event::Kind::Touch;
        // Must come before w[2] to w[4] are read; a surplus word is an error too.
        if (w.size() != 5)
            return "a touch needs X Y and down|up|move";
        // from_chars accepts "inf" and "nan" for a float, hence the separate finite test.
        if (!Number(w[2], event.position.x) || !Number(w[3], event.position.y) ||
            !std::isfinite(event.position.x) || !std::isfinite(event.position.y))
            return "touch position \"" + Shown(w[2]) + " " + Shown(w[3]) + "\" is not two finite numbers";
        if (Lower(w[4], "down"))
            event.action = PointerAction::Down;
        else if (Lower(w[4], "up"))
            event.action = PointerAction::Up;
        else if (Lower(w[4], "move"))
            event.action = PointerAction::Move;
        else
            return "touch action \"" + Shown(w[4]) + "\" is not down, up or move";
        return {};
    }
    auto key = KeyFromName(w[1]);
    if (!key)
        return "unknown key \"" + Shown(w[1]) + "\"";
    event.kind = ScriptedInput::Event::Kind::Key;
    event.key = *key;
    if (w.size() != 3)
        return "a key needs exactly one of down|up after it";
    if (Lower(w[2], "down"))
        event.down = true;
    else if (Lower(w[2], "up"))
        event.down = false;
    else
        return "key state \"" + Shown(w[2]) + "\" is not down or up";
    return {};
}

} // namespace

bool ScriptedInput::Load(const std::string& path) {
    // Cleared before the file is opened, so a failed load leaves no events of an earlier script to
    // play.
    m_events.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("input", "input script {0} could not be read", path);
        return false;
    }
    // Read at most one byte past the limit: a device or a huge file is refused without being read whole.
    std::string text(MAX_SCRIPT_BYTES + 1, '\0');
    // A file shorter than the buffer sets the eof and fail bits, which is the usual case. gcount
    // tells how much arrived, and only bad() counts as a read error.
    file.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(file.gcount()));
    // Only the extra byte makes this true: a file of exactly 16777216 bytes is still played.
    if (text.size() > MAX_SCRIPT_BYTES) {
        Log::Error("input", "input script {0} is larger than {1} bytes; not played", path, MAX_SCRIPT_BYTES);
        return false;
    }
    if (file.bad()) {
        Log::Error("input", "input script {0} could not be read", path);
        return false;
    }
    Parse(text, path);
    return true;
}

void ScriptedInput::Parse(std::string_view text, std::string_view sourceName) {
    m_events.clear();
    m_malformed = 0;
    int lineNumber = 0;
    size_t start = 0;
    // For "a" without a newline, end is 1 and start becomes 2, which ends the loop. A final
    // newline gives one more empty line, which is skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so logged numbers match the file.
        ++lineNumber;
        auto words = Words(line);
        if (words.empty() || words[0].front() == '#')
            continue;
        Event event;
        event.line = lineNumber;
        std::string reason = ParseLine(words, event);
        if (!reason.empty()) {
            // With 25 malformed lines, 20 are logged one by one and a closing line gives the total
            // of 25.
            if (++m_malformed <= MAX_LOGGED_LINES)
                Log::Warn("input", "{0}:{1}: {2}; line skipped", sourceName, lineNumber, reason);
            continue;
        }
        m_events.push_back(event);
    }
    if (m_malformed > MAX_LOGGED_LINES)
        Log::Warn("input", "{0}: {1} malformed lines skipped in all", sourceName, m_malformed);
    // Lines may name frames in any order. The sort must be stable, because the order of a down and
    // an up in one frame decides whether the key ends up held.
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
}

// The binary search relies on the sort in Parse. No read position is kept, so frames can be asked
// for in any order, and a frame without events queues nothing. As fingers, all scripted touches
// share one id, so a script holds one touch at a time.
void ScriptedInput::EventsForFrame(int frame) const {
    auto first = std::lower_bound(m_events.begin(), m_events.end(), frame,
                                  [](const Event& e, int f) { return e.frame < f; });
    for (auto it = first; it != m_events.end() && it->frame == frame; ++it) {
        if (it->kind == Event::Kind::Key)
            Input::QueueKey(it->key, it->down, InputSource::Script);
        else if (m_touchAsFinger)
            Input::QueueTouch(SCRIPT_FINGER, it->action, it->position);
        else
            Input::QueuePointer(it->action, it->position);
    }
}

} // namespace platform
