// Loaded into the game (LD_PRELOAD) by the crash tests: counts the store's row writes and kills the process
// outright right after the one EMBERFALL_KILL_AT_WRITE names, as a crash or a killed process would stop it.
// EMBERFALL_WRITE_LOG names a file that gets one line per write: its number, 1 inside an open transaction
// (else 0), and its statement with the values bound.
#include <dlfcn.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {
using StepFn = int (*)(sqlite3_stmt*);

struct Counter {
    StepFn real = reinterpret_cast<StepFn>(dlsym(RTLD_NEXT, "sqlite3_step"));
    long killAt =
        std::getenv("EMBERFALL_KILL_AT_WRITE") ? std::atol(std::getenv("EMBERFALL_KILL_AT_WRITE")) : 0;
    std::FILE* log =
        std::getenv("EMBERFALL_WRITE_LOG") ? std::fopen(std::getenv("EMBERFALL_WRITE_LOG"), "w") : nullptr;
    long writes = 0;
};
Counter& C() {
    static Counter c;
    return c;
}
} // namespace

extern "C" int sqlite3_step(sqlite3_stmt* statement) {
    Counter& c = C();
    const int rc = c.real(statement);
    if (sqlite3_stmt_readonly(statement) || (rc != SQLITE_DONE && rc != SQLITE_ROW))
        return rc;
    ++c.writes;
    if (c.log) {
        char* sql = sqlite3_expanded_sql(statement);
        std::fprintf(c.log, "%ld %d %s\n", c.writes,
                     sqlite3_get_autocommit(sqlite3_db_handle(statement)) ? 0 : 1, sql ? sql : "?");
        sqlite3_free(sql);
        std::fflush(c.log);
    }
    if (c.writes == c.killAt)
        ::kill(::getpid(), SIGKILL);
    return rc;
}
