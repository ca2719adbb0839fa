#pragma once
// The key/value store on an SQLite file (or an in-memory database for tests and tools).
#include "platform/storage/KvStore.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

struct sqlite3_stmt;

namespace platform {
namespace detail {
struct SqliteDatabase;
}

class SqliteKvStore final : public KvStore {
public:
    // WAL journal with NORMAL sync: a commit survives the game being killed at any moment; a power cut may
    // lose the last commits but never damages the file.
    static constexpr const char* JOURNAL_MODE = "WAL";
    static constexpr const char* SYNCHRONOUS = "NORMAL";

    // Opens or creates the store at `path`, creating its folders. A file that cannot be opened as a store
    // (not a database, damaged, unwritable) is renamed aside ("<file>.corrupt-<UTC time>") with an error line
    // and a fresh store begins; a lock held by another process is the exception. Never fails: when even that
    // is impossible the store lives in memory for this run.
    static std::unique_ptr<SqliteKvStore> Open(const std::filesystem::path& path);
    static std::unique_ptr<SqliteKvStore> OpenInMemory();

    ~SqliteKvStore() override;
    SqliteKvStore(const SqliteKvStore&) = delete;
    SqliteKvStore& operator=(const SqliteKvStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t def = 0) const override;
    std::string GetString(std::string_view key, std::string_view def = {}) const override;
    bool HasKey(std::string_view key) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    bool Transaction(const std::function<void()>& body) override;

    // The file behind the store; empty when it lives in memory.
    const std::filesystem::path& Path() const { return m_path; }

private:
    SqliteKvStore(std::unique_ptr<detail::SqliteDatabase> db, std::filesystem::path path);
    bool Write(sqlite3_stmt* statement, std::string_view key);
    static std::unique_ptr<SqliteKvStore> Wrap(std::unique_ptr<detail::SqliteDatabase> db,
                                               std::filesystem::path path);
    bool Step(sqlite3_stmt* statement, const char* what);
    // Runs `body` inside the open transaction; a throw marks the transaction failed and passes on.
    bool RunJoined(const std::function<void()>& body);
    void Rollback();
    // Logs, once per key, a stored value that cannot be read as the type asked for.
    void ReportUnreadable(std::string_view key, const char* wanted) const;

    std::unique_ptr<detail::SqliteDatabase> m_db;
    std::filesystem::path m_path;
    int m_depth = 0;       // nesting of Transaction calls
    bool m_failed = false; // a write or a body failed inside the open transaction
    mutable std::set<std::string, std::less<>> m_reported;
};

} // namespace platform
