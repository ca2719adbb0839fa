#include "platform/storage/SqliteKvStore.h"

#include "platform/device/WallClock.h"
#include "platform/log/Log.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

namespace platform {
namespace {
constexpr const char* TAG = "storage";

// Stored in the `type` column.
constexpr int TYPE_INT = 0;
constexpr int TYPE_TEXT = 1;

constexpr const char* SCHEMA = "CREATE TABLE IF NOT EXISTS kv ("
                               "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                               "int_value INTEGER, text_value TEXT) WITHOUT ROWID";

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
struct ConnectionDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

// Resets a cached statement when a call is done with it, so no read stays open between calls.
class Use {
public:
    explicit Use(sqlite3_stmt* s) : m_s(s) {}
    ~Use() {
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* get() const { return m_s; }

private:
    sqlite3_stmt* m_s;
};

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    // No copy: every bound statement is stepped and reset before the call returns.
    sqlite3_bind_text(s, index, text.data(), int(text.size()), SQLITE_STATIC);
}

// Runs one statement; the first column of its first row, if any, goes to `firstText`.
int RunOnce(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW && firstText) {
        const unsigned char* text = sqlite3_column_text(raw, 0);
        *firstText = text ? reinterpret_cast<const char*>(text) : "";
    }
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

// Another process holding the file is the one open failure that says nothing about the file itself.
bool IsLockCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

struct OpenFailure {
    std::string reason;
    bool damaged = false; // the file itself is bad, as opposed to a lock held by another process
};
} // namespace

namespace detail {
struct SqliteDatabase {
    Connection connection; // first member: closed only after every statement is finalised
    Statement get, setInt, setText, remove, begin, commit, rollback;

    sqlite3* Raw() const { return connection.get(); }
    std::string Error() const { return sqlite3_errmsg(Raw()); }
};
} // namespace detail

namespace {
using detail::SqliteDatabase;

bool Fail(OpenFailure& failure, sqlite3* db, const char* step, int rc) {
    failure.reason = std::string(step) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    failure.damaged = !IsLockCode(rc);
    return false;
}

bool Configure(sqlite3* db, OpenFailure& failure) {
    sqlite3_busy_timeout(db, 1000);
    std::string check;
    std::string journal = std::string("PRAGMA journal_mode=") + SqliteKvStore::JOURNAL_MODE;
    std::string sync = std::string("PRAGMA synchronous=") + SqliteKvStore::SYNCHRONOUS;
    if (int rc = RunOnce(db, journal.c_str()))
        return Fail(failure, db, "journal mode", rc);
    if (int rc = RunOnce(db, sync.c_str()))
        return Fail(failure, db, "synchronous", rc);
    // The full check: the quick one passes files whose keys are out of order, and the game would then miss
    // rows it has and write second copies of them.
    if (int rc = RunOnce(db, "PRAGMA integrity_check", &check))
        return Fail(failure, db, "integrity_check", rc);
    if (check != "ok") {
        failure = {"integrity_check: " + check, true};
        return false;
    }
    if (int rc = RunOnce(db, SCHEMA))
        return Fail(failure, db, "schema", rc);
    // A file SQLite will only read (a header from a newer format, a file the user may not write) would
    // keep every later run's progress in memory only.
    if (sqlite3_db_readonly(db, "main") == 1) {
        failure = {"the file opens read-only", true};
        return false;
    }
    return true;
}

bool PrepareAll(SqliteDatabase& d, OpenFailure& failure) {
    struct Entry {
        Statement& statement;
        const char* sql;
    } entries[] = {
        {d.get, "SELECT type, int_value, text_value FROM kv WHERE key = ?1"},
        {d.setInt, "INSERT OR REPLACE INTO kv (key, type, int_value, text_value) VALUES (?1, 0, ?2, NULL)"},
        {d.setText, "INSERT OR REPLACE INTO kv (key, type, int_value, text_value) VALUES (?1, 1, NULL, ?2)"},
        {d.remove, "DELETE FROM kv WHERE key = ?1"},
        // IMMEDIATE takes the write lock at once, so a batch never fails halfway for a lock.
        {d.begin, "BEGIN IMMEDIATE"},
        {d.commit, "COMMIT"},
        {d.rollback, "ROLLBACK"},
    };
    for (auto& e : entries) {
        if (int rc = Prepare(d.Raw(), e.sql, e.statement)) {
            // A table that exists with other columns is not ours to use either.
            return Fail(failure, d.Raw(), "schema", rc);
        }
    }
    return true;
}

std::unique_ptr<SqliteDatabase> Connect(const std::string& target, OpenFailure& failure) {
    auto d = std::make_unique<SqliteDatabase>();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    d->connection.reset(raw);
    if (rc != SQLITE_OK) {
        Fail(failure, raw, "open", rc);
        return nullptr;
    }
    if (!Configure(d->Raw(), failure) || !PrepareAll(*d, failure))
        return nullptr;
    return d;
}

std::string UtcStamp() {
    std::time_t t = std::time_t(std::floor(WallClock::UtcNowSeconds()));
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    return std::filesystem::path(path.string() + suffix);
}

// Renames a bad store file (and its journal files) out of the way. Returns the new name of the file.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string base = path.string() + ".corrupt-" + UtcStamp();
    fs::path aside = base;
    for (int n = 2; fs::exists(aside, ec) && n < 100; ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec)
        return std::nullopt;
    // A leftover write-ahead log must never be replayed onto the fresh file.
    for (const char* journal : {"-wal", "-shm", "-journal"}) {
        fs::path file = WithSuffix(path, journal);
        if (!fs::exists(file, ec))
            continue;
        fs::rename(file, WithSuffix(aside, journal), ec);
        if (ec)
            fs::remove(file, ec);
    }
    return aside;
}
} // namespace

SqliteKvStore::SqliteKvStore(std::unique_ptr<detail::SqliteDatabase> db, std::filesystem::path path)
    : m_db(std::move(db)), m_path(std::move(path)) {}

SqliteKvStore::~SqliteKvStore() = default;

std::unique_ptr<SqliteKvStore> SqliteKvStore::Wrap(std::unique_ptr<detail::SqliteDatabase> db,
                                                   std::filesystem::path path) {
    return std::unique_ptr<SqliteKvStore>(new SqliteKvStore(std::move(db), std::move(path)));
}

std::unique_ptr<SqliteKvStore> SqliteKvStore::OpenInMemory() {
    OpenFailure failure;
    auto db = Connect(":memory:", failure);
    if (!db)
        Log::Error(TAG, "Could not create an in-memory store: {0}", failure.reason);
    return Wrap(std::move(db), {});
}

std::unique_ptr<SqliteKvStore> SqliteKvStore::Open(const std::filesystem::path& path) {
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    // A file that cannot be opened as a store is damaged, whatever SQLite calls the reason (a one-byte header
    // change reads as "read-only" or "I/O error"): keeping it would leave every later run saving nothing.
    // Only a missing file (the folder refuses to hold a new one) or a lock held elsewhere is left alone.
    const bool existed = std::filesystem::exists(path, ec);
    OpenFailure failure;
    if (auto db = Connect(path.string(), failure))
        return Wrap(std::move(db), path);
    if (failure.damaged && existed) {
        if (auto aside = MoveAside(path)) {
            Log::Error(TAG, "The store '{0}' is damaged ({1}); moved it to '{2}' and started a fresh store",
                       path.string(), failure.reason, aside->string());
            if (auto db = Connect(path.string(), failure))
                return Wrap(std::move(db), path);
        } else {
            failure.reason += "; it could not be moved aside";
        }
    }
    Log::Error(TAG, "Could not open the store '{0}' ({1}); this run keeps its data in memory", path.string(),
               failure.reason);
    return OpenInMemory();
}

int32_t SqliteKvStore::GetInt(std::string_view key, int32_t def) const {
    if (!m_db)
        return def;
    Use q(m_db->get.get());
    BindText(q.get(), 1, key);
    int rc = sqlite3_step(q.get());
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_int(q.get(), 0) == TYPE_INT && sqlite3_column_type(q.get(), 1) == SQLITE_INTEGER) {
            sqlite3_int64 value = sqlite3_column_int64(q.get(), 1);
            if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
                return int32_t(value);
        }
        ReportUnreadable(key, "a 32-bit whole number");
        return def;
    }
    if (rc != SQLITE_DONE)
        Log::Error(TAG, "Could not read '{0}': {1}", key, m_db->Error());
    return def;
}

std::string SqliteKvStore::GetString(std::string_view key, std::string_view def) const {
    if (!m_db)
        return std::string(def);
    Use q(m_db->get.get());
    BindText(q.get(), 1, key);
    int rc = sqlite3_step(q.get());
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_int(q.get(), 0) == TYPE_TEXT && sqlite3_column_type(q.get(), 2) == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 2));
            return text ? std::string(text, size_t(sqlite3_column_bytes(q.get(), 2))) : std::string();
        }
        ReportUnreadable(key, "a text");
        return std::string(def);
    }
    if (rc != SQLITE_DONE)
        Log::Error(TAG, "Could not read '{0}': {1}", key, m_db->Error());
    return std::string(def);
}

void SqliteKvStore::ReportUnreadable(std::string_view key, const char* wanted) const {
    // Once per key and run: a value read every frame must not flood the log.
    if (!m_reported.emplace(key).second)
        return;
    Log::Warn(TAG,
              "The stored value of '{0}' cannot be read as {1}; its default is used and the value is kept",
              key, wanted);
}

bool SqliteKvStore::HasKey(std::string_view key) const {
    if (!m_db)
        return false;
    Use q(m_db->get.get());
    BindText(q.get(), 1, key);
    return sqlite3_step(q.get()) == SQLITE_ROW;
}

void SqliteKvStore::SetInt(std::string_view key, int32_t value) {
    if (!m_db)
        return;
    Use q(m_db->setInt.get());
    BindText(q.get(), 1, key);
    sqlite3_bind_int(q.get(), 2, value);
    Write(q.get(), key);
}

void SqliteKvStore::SetString(std::string_view key, std::string_view value) {
    if (!m_db)
        return;
    Use q(m_db->setText.get());
    BindText(q.get(), 1, key);
    BindText(q.get(), 2, value);
    Write(q.get(), key);
}

void SqliteKvStore::DeleteKey(std::string_view key) {
    if (!m_db)
        return;
    Use q(m_db->remove.get());
    BindText(q.get(), 1, key);
    Write(q.get(), key);
}

bool SqliteKvStore::Write(sqlite3_stmt* statement, std::string_view key) {
    if (sqlite3_step(statement) == SQLITE_DONE)
        return true;
    Log::Error(TAG, "Could not write '{0}': {1}", key, m_db->Error());
    if (m_depth > 0)
        m_failed = true;
    return false;
}

void SqliteKvStore::Rollback() {
    // Some errors (a full disk) already ended the transaction inside SQLite.
    if (sqlite3_get_autocommit(m_db->Raw()))
        return;
    Use q(m_db->rollback.get());
    if (sqlite3_step(q.get()) != SQLITE_DONE)
        Log::Error(TAG, "Could not roll back a batch: {0}", m_db->Error());
}

bool SqliteKvStore::Step(sqlite3_stmt* statement, const char* what) {
    Use q(statement);
    if (sqlite3_step(statement) == SQLITE_DONE)
        return true;
    Log::Error(TAG, "Could not {0}: {1}", what, m_db->Error());
    return false;
}

bool SqliteKvStore::RunJoined(const std::function<void()>& body) {
    ++m_depth;
    try {
        body();
    } catch (...) {
        --m_depth;
        m_failed = true;
        throw;
    }
    --m_depth;
    return !m_failed;
}

bool SqliteKvStore::Transaction(const std::function<void()>& body) {
    if (!m_db)
        return false;
    if (m_depth > 0)
        return RunJoined(body);
    if (!Step(m_db->begin.get(), "start a batch of writes"))
        return false;
    m_failed = false;
    try {
        RunJoined(body);
    } catch (...) {
        Rollback();
        throw;
    }
    if (m_failed) {
        Log::Error(TAG, "A batch of writes failed; none of it was kept");
    } else if (Step(m_db->commit.get(), "commit a batch of writes")) {
        return true;
    }
    Rollback();
    return false;
}

} // namespace platform
