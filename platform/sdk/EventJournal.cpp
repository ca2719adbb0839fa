/*
 * Gives each run the number after the highest one found on disk, deletes the oldest files to make
 * room, then records events as they come. The constructor settles the file once. Append builds one
 * JSON object, writes it if the stream is usable and then keeps that same object in memory. A
 * failed open leaves the in-memory side working.
 */
#include "platform/sdk/EventJournal.h"

#include <algorithm>
#include <cstdio>

#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace fs = std::filesystem;

namespace platform {
namespace {
constexpr const char* PREFIX = "events-";
constexpr const char* SUFFIX = ".jsonl";
// Memory kept for tests and the state summary; the file has everything.
constexpr size_t MAX_LINES_KEPT = 20000;

// The run numbers of the files already in the folder, oldest first.
std::vector<long> RunNumbers(const fs::path& dir) {
    std::vector<long> numbers;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        // A name needs more than the prefix and six characters. strtol then stops at the first
        // non-digit, so "events-000012.jsonl" gives 12.
        if (name.rfind(PREFIX, 0) != 0 || name.size() <= std::char_traits<char>::length(PREFIX) + 6)
            continue;
        long n = std::strtol(name.c_str() + std::char_traits<char>::length(PREFIX), nullptr, 10);
        if (n > 0)
            numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

fs::path RunFile(const fs::path& dir, long number) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%06ld%s", PREFIX, number, SUFFIX);
    return dir / name;
}
} // namespace

EventJournal::EventJournal(const fs::path& dataDir, int filesKept) {
    if (dataDir.empty())
        return;
    const fs::path dir = dataDir / "events";
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::vector<long> numbers = RunNumbers(dir);
    const long next = numbers.empty() ? 1 : numbers.back() + 1;
    // Room for this run's file among the kept ones.
    const size_t keep = size_t(std::max(1, filesKept) - 1);
    // With runs 3 to 7 on disk and filesKept 5, next is 8 and keep is 4, so run 3 goes. The number
    // leaves the list even if the removal fails, so the loop ends.
    while (numbers.size() > keep) {
        fs::remove(RunFile(dir, numbers.front()), ec);
        numbers.erase(numbers.begin());
    }
    m_file = RunFile(dir, next);
    m_out.open(m_file, std::ios::trunc);
    if (!m_out) {
        Log::Error("sdk", "Cannot write the event file {0}; events are kept in memory only", m_file.string());
        m_file.clear();
    }
}

void EventJournal::Append(const std::string& service, const std::string& event,
                          nlohmann::ordered_json params) {
    nlohmann::ordered_json line;
    line["seq"] = ++m_seq;
    line["frame"] = Time::frameCount();
    line["time"] = Time::unscaledTime();
    line["service"] = service;
    line["event"] = event;
    line["params"] = params.is_null() ? nlohmann::ordered_json::object() : std::move(params);
    if (m_out) {
        m_out << line.dump() << "\n";
        // Flushed per event, so lines already written survive a later crash of the process.
        m_out.flush();
    }
    // Only memory is trimmed; seq goes on counting, so it is not an index into m_lines.
    if (m_lines.size() >= MAX_LINES_KEPT)
        m_lines.erase(m_lines.begin());
    m_lines.push_back(std::move(line));
}

} // namespace platform
