/*
 * Exercises the SQLite key-value store, mostly on real files: values surviving a reopen, damaged
 * files being replaced, failed transactions rolling back, a killed writer, and rows that cannot be
 * read. The fixture gives each test an empty folder, the free helpers build or spoil a store file
 * there, and the tests then open that file through the store and compare what it reads and logs.
 * Several steps bypass the store with the raw sqlite3 API to plant a trigger or odd rows, so they
 * depend on the name and column order of the kv table.
 */
#include "platform/storage/SqliteKvStore.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <random>
#include <stdexcept>

using namespace platform;
namespace fs = std::filesystem;

namespace {
class SqliteKvStoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shared by the fixture objects gtest creates for the tests, so successive tests get
        // different folders, and the process id separates runs in parallel. Process 4242 uses
        // emberfall-kv-4242-0, then emberfall-kv-4242-1.
        static int counter = 0;
        m_dir = fs::temp_directory_path() /
                ("emberfall-kv-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(m_dir);
        Log::SetConsole(false);
    }
    void TearDown() override {
        Log::SetConsole(true);
        // Stores held in local variables of the test body are already closed here, because the
        // body returns before TearDown runs.
        fs::remove_all(m_dir);
    }
    fs::path File(const std::string& name) const { return m_dir / name; }
    // Every file in the test folder whose name starts with `prefix`.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        // Looks at the top level only and yields entries in no fixed order, so callers should not
        // rely on which match comes first.
        for (auto& entry : fs::directory_iterator(m_dir))
            if (entry.path().filename().string().starts_with(prefix))
                found.push_back(entry.path());
        return found;
    }

    fs::path m_dir;
};

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The empty braces become the end-of-stream iterator. A file that cannot be opened gives an
    // empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller opens it again.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}
std::string BatchKey(int i) {
    return "batch-" + std::to_string(i);
}

// A closed store file with a few pages of content (closing folds the write-ahead log into the file).
void WriteHealthyStore(const fs::path& file) {
    auto store = SqliteKvStore::Open(file);
    // 300 values of 100 characters make at least 30,000 bytes, enough for the damage cases to cut
    // the file in half or overwrite bytes past offset 4096.
    for (int i = 0; i < 300; ++i)
        store->SetString("key-" + std::to_string(i), std::string(100, char('a' + i % 26)));
}

// Adds a rule to the store file that refuses any write of the key "poison", to make a write fail.
void PoisonKey(const fs::path& file) {
    sqlite3* db = nullptr;
    // ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The kv table must already exist, so the file has to be opened by the store once before this.
    // The trigger is saved in the file and applies to later connections too. ABORT undoes just the
    // refused statement and leaves the surrounding transaction open, so rolling back the rest is
    // up to the store.
    const char* sql = "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'poison' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}
} // namespace

TEST_F(SqliteKvStoreFileTest, EveryWriteIsVisibleToAnotherStoreOnTheFile) {
    // Neither parent folder exists yet, so opening the store has to create them.
    fs::path file = File("nested/folders/profile.db");
    // The apostrophe would end a quoted literal if the key were pasted into SQL text. Reading the
    // value back shows the key is handled as plain data.
    const std::string odd = "it's \"odd\"; DROP TABLE kv; --";
    auto writer = SqliteKvStore::Open(file);
    writer->SetInt("user-coin", 1250);
    writer->SetInt("user-heart", std::numeric_limits<int32_t>::min());
    writer->SetString("current-weapon", "w7");
    writer->SetString("available-skin-to-collect", "");
    writer->SetString(odd, "Tiếng Việt");
    writer->SetInt("gone", 1);
    writer->DeleteKey("gone");

    // Where a fallback is passed it differs from the stored value, so a lost key cannot look like
    // a kept one. The empty string must be told apart from a missing key: HasKey is true and the
    // fallback "x" is not returned.
    auto check = [&](const KvStore& s) {
        EXPECT_EQ(s.GetInt("user-coin"), 1250);
        EXPECT_EQ(s.GetInt("user-heart", 3), std::numeric_limits<int32_t>::min());
        EXPECT_EQ(s.GetString("current-weapon", "w5"), "w7");
        EXPECT_TRUE(s.HasKey("available-skin-to-collect"));
        EXPECT_EQ(s.GetString("available-skin-to-collect", "x"), "");
        EXPECT_EQ(s.GetString(odd), "Tiếng Việt");
        EXPECT_FALSE(s.HasKey("gone"));
    };
    check(*SqliteKvStore::Open(file)); // while the writer is still open
    writer.reset();
    check(*SqliteKvStore::Open(file));
}

TEST(SqliteKvStoreTest, ReadingTheOtherTypeGivesTheDefault) {
    auto store = SqliteKvStore::OpenInMemory();
    store->SetInt("n", 7);
    // Digits in a string are not converted: GetInt on this key gives its fallback -1, not 12.
    store->SetString("s", "12");
    EXPECT_EQ(store->GetString("n", "def"), "def");
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_EQ(store->GetInt("missing", 5), 5);
    // A write replaces the type along with the value.
    store->SetString("n", "seven");
    EXPECT_EQ(store->GetInt("n", -1), -1);
    EXPECT_EQ(store->GetString("n"), "seven");
    // Separate in-memory stores share nothing.
    EXPECT_FALSE(SqliteKvStore::OpenInMemory()->HasKey("n"));
}

TEST_F(SqliteKvStoreFileTest, ADamagedFileIsSetAsideAndAFreshStoreStarts) {
    // Each damage function creates the file from nothing at the given path. The name only labels
    // failures.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    } cases[] = {
        {"random bytes",
         [](const fs::path& f) {
             // A fixed seed gives the same bytes on every run.
             std::mt19937 rng(7);
             std::string bytes(8192, '\0');
             for (char& b : bytes)
                 b = char(rng());
             WriteBytes(f, bytes);
         }},
        {"truncated database",
         [](const fs::path& f) {
             WriteHealthyStore(f);
             // The start of the file stays intact while the later pages are gone.
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"trashed page header",
         [](const fs::path& f) {
             WriteHealthyStore(f);
             std::string bytes = ReadBytes(f);
             // With 4096-byte pages this overwrites the first 64 bytes of the second page and
             // leaves the file header alone.
             for (size_t i = 4096; i < 4096 + 64; ++i)
                 bytes[i] = char(0xEE);
             WriteBytes(f, bytes);
         }},
        {"plain text", [](const fs::path& f) { WriteBytes(f, "{\"user-coin\": 10}\n"); }},
        // Passes the quick check: the rows are whole, only their order is broken.
        {"keys out of order",
         [](const fs::path& f) {
             WriteHealthyStore(f);
             std::string bytes = ReadBytes(f);
             size_t at = bytes.find("key-150");
             // A failure here leaves only the lambda. The file then stays healthy, and the check
             // for one set-aside file fails as well.
             ASSERT_NE(at, std::string::npos);
             // Both keys are 7 bytes long, so nothing else in the page moves. "key-999" sorts
             // after every key in the store but now sits in the middle.
             bytes.replace(at, 7, "key-999");
             WriteBytes(f, bytes);
         }},
        // One header byte: SQLite opens it read-only rather than calling it damaged.
        {"write version byte",
         [](const fs::path& f) {
             WriteHealthyStore(f);
             std::string bytes = ReadBytes(f);
             bytes[18] = char(0xFD);
             WriteBytes(f, bytes);
         }},
    };
    int n = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = "store-" + std::to_string(n++) + ".db";
        fs::path file = File(name);
        c.damage(file);
        // Taken before Open, which moves the damaged file away; the set-aside copy must match it
        // byte for byte.
        std::string damagedBytes = ReadBytes(file);

        // Starts after the damage step, so messages from building the healthy store are not
        // counted.
        LogCapture log;
        auto store = SqliteKvStore::Open(file);
        std::vector<fs::path> aside = FilesStartingWith(name + ".corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), damagedBytes);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, aside[0].string()));

        // The healthy store had this key, so its absence shows that a new store was started rather
        // than the old rows being kept.
        EXPECT_FALSE(store->HasKey("key-1"));
        store->SetInt("user-coin", 42);
        store.reset();
        // Forgets the first error, so the count below covers only the second open, which must
        // accept the replacement file.
        log.Clear();
        EXPECT_EQ(SqliteKvStore::Open(file)->GetInt("user-coin"), 42);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

TEST_F(SqliteKvStoreFileTest, ATransactionThatFailsMidwayKeepsTheOldValues) {
    fs::path file = File("profile.db");
    // Creates the kv table that the trigger refers to, and closes the store again before the file
    // is changed from outside.
    SqliteKvStore::Open(file)->SetInt("placeholder", 0);
    PoisonKey(file);
    auto store = SqliteKvStore::Open(file);
    store->SetInt("a", 1);
    store->SetString("b", "one");
    auto expectOldValues = [&] {
        EXPECT_EQ(store->GetInt("a"), 1);
        EXPECT_EQ(store->GetString("b"), "one");
        EXPECT_FALSE(store->HasKey("c"));
    };

    LogCapture log;
    // The refused write does not stop the body, so "a" changes before it and "b" and "c" after it.
    // All three must be undone, and the false result is how the caller learns of it.
    EXPECT_FALSE(store->Transaction([&] {
        store->SetInt("a", 2);
        store->SetInt("poison", 1); // refused by the file
        store->SetString("b", "two");
        store->SetInt("c", 3);
    }));
    expectOldValues();
    EXPECT_GE(log.Count(LogLevel::Error), 1u);

    // An exception from the body is passed on to the caller, but only after the batch is undone.
    EXPECT_THROW(store->Transaction([&] {
        store->SetInt("a", 2);
        throw std::runtime_error("bad remote value");
    }),
                 std::runtime_error);
    expectOldValues();

    // A failure in a nested batch dooms the outer one even when the outer body carries on.
    EXPECT_FALSE(store->Transaction([&] {
        store->SetInt("a", 2);
        try {
            store->Transaction([&] {
                store->SetInt("c", 3);
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
        store->SetString("b", "two");
    }));
    expectOldValues();

    // The store is still usable, and a good nested batch commits with its outer one.
    EXPECT_TRUE(store->Transaction([&] {
        store->SetInt("a", 2);
        EXPECT_TRUE(store->Transaction([&] { store->SetInt("c", 3); }));
    }));
    // Reads through a second connection while the first is open, which proves the batch was
    // committed to the file.
    auto reopened = SqliteKvStore::Open(file);
    EXPECT_EQ(reopened->GetInt("a"), 2);
    EXPECT_EQ(reopened->GetInt("c"), 3);
}

// A writer killed at any moment leaves the 16-key batch of one generation, never a mix of two.
TEST_F(SqliteKvStoreFileTest, AKilledWriterLeavesWholeBatches) {
    constexpr int KEYS = 16;
    // Differs on each run to vary the kill times; the trace prints it when a check fails.
    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (int round = 0; round < 5; ++round) {
        fs::path file = File("crash-" + std::to_string(round) + ".db");
        // The child sends one byte once generation 1 is committed. The parent waits for it, so the
        // kill cannot come before a complete batch exists.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        // No store is open in the parent at this point, since an SQLite connection must not be
        // carried across a fork. The child opens its own.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            auto store = SqliteKvStore::Open(file);
            // Never ends by itself: the child leaves through _exit or the kill, so it cannot
            // return into the test runner.
            for (int generation = 1;; ++generation) {
                store->Transaction([&] {
                    for (int k = 0; k < KEYS; ++k)
                        store->SetInt(BatchKey(k), generation);
                });
                if (generation == 1) {
                    char one = 1;
                    if (write(ready[1], &one, 1) != 1)
                        _exit(1);
                }
            }
        }
        // With the parent's copy of the write end closed, a child that dies early makes read
        // return 0 instead of blocking forever.
        close(ready[1]);
        char signal = 0;
        EXPECT_EQ(read(ready[0], &signal, 1), 1);
        close(ready[0]);
        // Waits up to 20 milliseconds, so the kill lands at varying points of later batches.
        usleep(std::uniform_int_distribution<unsigned>(0, 20000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped its file locks are gone and the store can be opened here.
        waitpid(child, &status, 0);

        auto store = SqliteKvStore::Open(file);
        int generation = store->GetInt(BatchKey(0), -1);
        EXPECT_GE(generation, 1);
        // If the kill interrupts generation 8 before its commit, all 16 keys must read 7.
        for (int k = 1; k < KEYS; ++k)
            EXPECT_EQ(store->GetInt(BatchKey(k), -1), generation) << "key " << k;
    }
}

TEST_F(SqliteKvStoreFileTest, UnreadableValuesGiveTheDefaultAreLoggedOnceAndKept) {
    fs::path file = File("profile.db");
    SqliteKvStore::Open(file)->SetInt("user-heart", 5);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // The rows hold text in the integer column, one above the int32 maximum, one below the
        // minimum, a blob as text, and a text row with no value.
        const char* sql = "INSERT OR REPLACE INTO kv VALUES ('user-coin', 0, 'lots', NULL);"
                          "INSERT OR REPLACE INTO kv VALUES ('user-star', 0, 2147483648, NULL);"
                          "INSERT OR REPLACE INTO kv VALUES ('user-crystal', 0, -2147483649, NULL);"
                          "INSERT OR REPLACE INTO kv VALUES ('current-skin', 1, NULL, X'6869');"
                          "INSERT OR REPLACE INTO kv VALUES ('current-weapon', 1, NULL, NULL);";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    auto store = SqliteKvStore::Open(file);
    LogCapture log;
    // The second pass repeats the reads to show that the warning for a key is not logged again.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(store->GetInt("user-coin", 0), 0);
        EXPECT_EQ(store->GetInt("user-star", 0), 0) << "2^31 never reads back negative";
        EXPECT_EQ(store->GetInt("user-crystal", 0), 0);
        EXPECT_EQ(store->GetString("current-skin", "5"), "5");
        EXPECT_EQ(store->GetString("current-weapon", "w5"), "w5");
        EXPECT_EQ(store->GetInt("user-heart", 3), 5);
    }
    for (const char* key : {"user-coin", "user-star", "user-crystal", "current-skin", "current-weapon"}) {
        size_t lines = 0;
        for (const LogLine& line : log.Lines())
            lines += line.level == LogLevel::Warn &&
                     line.text.find(std::string("'") + key + "'") != std::string::npos;
        EXPECT_EQ(lines, 1u) << key;
    }
    EXPECT_FALSE(log.Contains("user-heart"));

    // Nothing was written over them.
    sqlite3* db = nullptr;
    // Uses raw SQLite because the store would answer with the fallback and hide what the row
    // holds.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT int_value FROM kv WHERE key = 'user-star'", -1, &q, nullptr);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    // The 64-bit read matters: cut to 32 bits, this value would come out as -2147483648.
    EXPECT_EQ(sqlite3_column_int64(q, 0), 2147483648LL);
    sqlite3_finalize(q);
    sqlite3_close(db);
}
