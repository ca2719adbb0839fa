#pragma once
// The engine's log: levelled lines with a subsystem tag, positional "{0}" formatting and a capturable sink.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warn, Error };

struct LogLine {
    LogLevel level;
    std::string tag;
    std::string text;
};

namespace detail {
template <class T> std::string ToLogText(const T& v) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (std::is_same_v<T, bool>) {
        return v ? "True" : "False";
    } else {
        std::ostringstream os;
        os << v;
        return os.str();
    }
}
} // namespace detail

// Replaces "{0}", "{1}", ... by the arguments; an index without an argument stays as written.
std::string FormatPositional(std::string_view format, const std::vector<std::string>& args);

template <class... A> std::string Format(std::string_view format, const A&... args) {
    return FormatPositional(format, {detail::ToLogText(args)...});
}

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Write(LogLevel level, std::string_view tag, std::string text);

    template <class... A> static void Debug(std::string_view tag, std::string_view f, const A&... a) {
        Write(LogLevel::Debug, tag, Format(f, a...));
    }
    template <class... A> static void Info(std::string_view tag, std::string_view f, const A&... a) {
        Write(LogLevel::Info, tag, Format(f, a...));
    }
    template <class... A> static void Warn(std::string_view tag, std::string_view f, const A&... a) {
        Write(LogLevel::Warn, tag, Format(f, a...));
    }
    template <class... A> static void Error(std::string_view tag, std::string_view f, const A&... a) {
        Write(LogLevel::Error, tag, Format(f, a...));
    }
    // Logs only the first time `key` is seen in this run.
    template <class... A>
    static void Once(std::string_view key, LogLevel level, std::string_view tag, std::string_view f, const A&... a) {
        if (MarkOnce(key)) Write(level, tag, Format(f, a...));
    }

    // Extra sinks (tests, the log file). Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Console output on or off (tests keep it off unless asked).
    static void SetConsole(bool on);
    static void SetMinimumConsoleLevel(LogLevel level);
    // Every error line of the run so far (the runner reports them in its state file).
    static const std::vector<std::string>& Errors();
    static void ResetForTests();

private:
    static bool MarkOnce(std::string_view key);
};

// Records every line while alive; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<LogLine>& Lines() const { return m_lines; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear() { m_lines.clear(); }

private:
    std::vector<LogLine> m_lines;
    int m_id;
};

} // namespace platform
