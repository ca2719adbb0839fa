/*
 * Turns each log call into one line record, prints it to stderr when the console settings allow,
 * and hands it to the registered sinks. The settings, sinks, once-only keys and error history live
 * in one process-wide state that these functions share. A capture is itself a sink: it registers
 * in its constructor, stores the lines it receives and unregisters in its destructor.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <map>
#include <set>

namespace platform {
namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool console = true;
    LogLevel consoleLevel = LogLevel::Info;
    std::set<std::string, std::less<>> once;
    std::vector<std::string> errors;
};
LogState& State() {
    // Never destroyed: objects freed during process exit may still reach it.
    static LogState* s = new LogState();
    return *s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Info: return "INFO";
    case LogLevel::Warn: return "WARN";
    case LogLevel::Error: return "ERROR";
    }
    return "?";
}
} // namespace

std::string FormatPositional(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            size_t close = format.find('}', i);
            // At least one character must stand between the braces, so "{}" is copied as plain
            // text.
            if (close != std::string_view::npos && close > i + 1) {
                bool digits = true;
                size_t index = 0;
                for (size_t k = i + 1; k < close; ++k) {
                    if (format[k] < '0' || format[k] > '9') { digits = false; break; }
                    index = index * 10 + size_t(format[k] - '0');
                }
                // With the arguments a and b, "{0}/{2}" gives "a/{2}": index 2 has no argument, so
                // its brace is copied and the scan goes on.
                if (digits && index < args.size()) {
                    out += args[index];
                    // Skips the whole placeholder; inserted text is not scanned again, even if it
                    // contains braces.
                    i = close;
                    continue;
                }
            }
        }
        out += format[i];
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view tag, std::string text) {
    LogState& s = State();
    LogLine line{level, std::string(tag), std::move(text)};
    if (level == LogLevel::Error) s.errors.push_back("[" + line.tag + "] " + line.text);
    // Relies on the enum's order, Debug lowest. The minimum level limits the console only; sinks
    // also get the lines below it.
    if (s.console && level >= s.consoleLevel) {
        std::fprintf(stderr, "[%s] [%s] %s\n", LevelName(level), line.tag.c_str(), line.text.c_str());
    }
    // Copy: a sink may add or remove sinks.
    auto sinks = s.sinks;
    // A sink removed during this loop still gets the current line.
    for (auto& [id, sink] : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    // Ids only count up, so removing an old id again cannot hit a newer sink.
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}
void Log::RemoveSink(int id) { State().sinks.erase(id); }
void Log::SetConsole(bool on) { State().console = on; }
void Log::SetMinimumConsoleLevel(LogLevel level) { State().consoleLevel = level; }
const std::vector<std::string>& Log::Errors() { return State().errors; }
void Log::ResetForTests() {
    // Sinks and console settings survive the reset.
    State().once.clear();
    State().errors.clear();
}
bool Log::MarkOnce(std::string_view key) { return State().once.emplace(key).second; }

// The sink holds this object's address, so it must be removed before the object dies.
LogCapture::LogCapture() { m_id = Log::AddSink([this](const LogLine& l) { m_lines.push_back(l); }); }
LogCapture::~LogCapture() { Log::RemoveSink(m_id); }
bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& l : m_lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (auto& l : m_lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}
size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (auto& l : m_lines) n += l.level == level;
    return n;
}

} // namespace platform
