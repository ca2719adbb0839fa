#pragma once
// The desktop analytics and attribution "servers": every event is appended as one JSON line to this run's
// file in the data folder ("events/events-NNNNNN.jsonl", the oldest files removed beyond the kept count),
// and kept in memory for tests. Each line: {"seq", "frame", "time", "service", "event", "params"}.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class EventJournal {
public:
    // An empty folder writes no file.
    EventJournal(const std::filesystem::path& dataDir, int filesKept);

    // `params` is an object whose members keep the order they were given in.
    void Append(const std::string& service, const std::string& event, nlohmann::ordered_json params);

    const std::vector<nlohmann::ordered_json>& Lines() const { return m_lines; }
    const std::filesystem::path& File() const { return m_file; }

private:
    std::filesystem::path m_file;
    std::ofstream m_out;
    std::vector<nlohmann::ordered_json> m_lines;
    int64_t m_seq = 0;
};

} // namespace platform
