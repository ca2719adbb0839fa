// The cost of the profile save: the player's whole profile written by the game, a 16-key batch through the
// store, and the same 16 rows written by a bare SQLite transaction on the same table, journal and sync
// settings. The profile write should stay within 1.5x of the bare transaction.
#include "core/MainModel.h"
#include "platform/log/Log.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;
using platform::SqliteKvStore;

// Order matters here: IsText goes by index, so the first eight keys are written as text and the
// last eight as numbers. Moving a key across that border changes the type of its row. ProfileWrite
// also reports its item rate with this length.
const std::array<std::string, 16> KEYS = {"current-skin",
                                          "current-weapon",
                                          "unlock-skins",
                                          "unlock-weapons",
                                          "equiqed-weapons",
                                          "available-skin-to-collect",
                                          "available-weapon-to-collect",
                                          "available-combo-ads-watched",
                                          "boss-collection",
                                          "new-boss-unlock",
                                          "unlock-upgrades",
                                          "user-heart",
                                          "user-crystal",
                                          "user-coin",
                                          "user-star",
                                          "introduced-button-keep-combo"};

// Half the batch is text, half numbers, as in the profile.
bool IsText(size_t i) {
    return i < 8;
}

// A file path in a fresh folder of its own.
fs::path FreshFile(const std::string& name) {
    // The process id keeps two runs at once out of each other's files. main builds the same folder
    // name again to delete it, so the two must change together.
    fs::path dir = fs::temp_directory_path() / ("emberfall-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The empty suffix is the database itself; the other two are the files SQLite keeps beside it
    // in WAL mode. The library may call a benchmark function several times while it settles the
    // iteration count, and each call must start from an empty database with no log left to replay.
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(dir / (name + suffix));
    return dir / name;
}

// Times the store without the game's model on top. Opening the file stays outside the loop, so
// only the batches are timed.
void StoreBatch(benchmark::State& state) {
    auto store = SqliteKvStore::Open(FreshFile("store.db"));
    int generation = 0;
    for (auto _ : state) {
        // A new generation each pass makes every row differ from the last one written, so no pass
        // rewrites equal values.
        ++generation;
        std::string text = "w" + std::to_string(generation);
        // One transaction around all the writes means one commit per pass, as in the bare batch;
        // separate writes would measure commits instead.
        store->Transaction([&] {
            for (size_t i = 0; i < KEYS.size(); ++i) {
                if (IsText(i))
                    store->SetString(KEYS[i], text);
                else
                    store->SetInt(KEYS[i], generation);
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * int64_t(KEYS.size()));
}

void ProfileWrite(benchmark::State& state) {
    // SaveAllInfo takes no store, so the fresh one is installed as the current storage before the
    // loop.
    platform::Storage::SetCurrent(SqliteKvStore::Open(FreshFile("profile.db")));
    int generation = 0;
    for (auto _ : state) {
        // Only the coin total changes between passes; the rest of the profile keeps whatever
        // values it has.
        MainModel::totalCoin = ++generation;
        MainModel::SaveAllInfo();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(KEYS.size()));
    // Takes the bench's store out of the global slot, so later code does not save into this file.
    platform::Storage::SetCurrent(nullptr);
}

void Exec(sqlite3* db, const std::string& sql) {
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// The -1 makes SQLite read up to the terminating zero. The caller owns the statement and must
// finalize it.
sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    return s;
}

// The reset readies the statement for its next run but keeps its bindings, so a caller has to bind
// again whatever changes.
void Step(sqlite3_stmt* s) {
    sqlite3_step(s);
    sqlite3_reset(s);
}

void BareSqliteBatch(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(FreshFile("bare.db").c_str(), &db);
    // Both settings come from the store's own constants, so a change there reaches this baseline
    // too and the comparison stays even.
    Exec(db, std::string("PRAGMA journal_mode=") + SqliteKvStore::JOURNAL_MODE);
    Exec(db, std::string("PRAGMA synchronous=") + SqliteKvStore::SYNCHRONOUS);
    Exec(db, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value INTEGER, "
             "text_value TEXT) WITHOUT ROWID");
    // In both inserts ?1 is the key and ?2 the value; the type is a literal, 1 for text and 0 for
    // a number, and the unused value column is set to NULL.
    sqlite3_stmt* setText =
        Prepare(db, "INSERT OR REPLACE INTO kv (key, type, int_value, text_value) VALUES (?1, 1, NULL, ?2)");
    sqlite3_stmt* setInt =
        Prepare(db, "INSERT OR REPLACE INTO kv (key, type, int_value, text_value) VALUES (?1, 0, ?2, NULL)");
    // IMMEDIATE takes the write lock at the start instead of at the first insert.
    sqlite3_stmt* begin = Prepare(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* commit = Prepare(db, "COMMIT");
    int generation = 0;
    for (auto _ : state) {
        ++generation;
        std::string text = "w" + std::to_string(generation);
        Step(begin);
        for (size_t i = 0; i < KEYS.size(); ++i) {
            sqlite3_stmt* s = IsText(i) ? setText : setInt;
            // SQLITE_STATIC tells SQLite not to copy the bytes, so they must outlive the step:
            // KEYS lasts as long as the program and text until the end of the pass.
            sqlite3_bind_text(s, 1, KEYS[i].data(), int(KEYS[i].size()), SQLITE_STATIC);
            if (IsText(i))
                sqlite3_bind_text(s, 2, text.data(), int(text.size()), SQLITE_STATIC);
            else
                sqlite3_bind_int(s, 2, generation);
            Step(s);
        }
        Step(commit);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(KEYS.size()));
    // The statements go first, because sqlite3_close refuses to close a connection that still has
    // some.
    for (sqlite3_stmt* s : {setText, setInt, begin, commit})
        sqlite3_finalize(s);
    sqlite3_close(db);
}
} // namespace

BENCHMARK(ProfileWrite);
BENCHMARK(StoreBatch);
BENCHMARK(BareSqliteBatch);

int main(int argc, char** argv) {
    // Keeps log lines out of the printed results.
    platform::Log::SetConsole(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // With an error code the removal does not throw, so a folder that cannot be deleted does not
    // fail the run.
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("emberfall-bench-" + std::to_string(getpid())), ec);
    return 0;
}
