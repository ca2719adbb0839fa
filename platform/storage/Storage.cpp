/*
 * Keeps the one process-wide store slot and works out where its file belongs, from environment
 * variables first and the account's home directory after them. Reading an empty slot fills it with
 * an in-memory store.
 */
#include "platform/storage/Storage.h"

#include "platform/storage/SqliteKvStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {
std::shared_ptr<KvStore>& Slot() {
    static std::shared_ptr<KvStore> store;
    return store;
}

// A variable set to empty text counts as unset.
const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path HomeDir() {
    if (const char* home = Env("HOME"))
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return std::filesystem::temp_directory_path();
}
} // namespace

// The reference lasts only while something owns the store, so code that spans a SetCurrent should
// hold CurrentShared.
KvStore& Storage::Current() {
    return *CurrentShared();
}

std::shared_ptr<KvStore> Storage::CurrentShared() {
    if (!Slot())
        Slot() = SqliteKvStore::OpenInMemory();
    // Returned by value, so the caller shares ownership.
    return Slot();
}

void Storage::SetCurrent(std::shared_ptr<KvStore> store) {
    Slot() = std::move(store);
}

std::filesystem::path Storage::DefaultDataDir() {
    if (const char* dir = Env("EMBERFALL_DATA_DIR"))
        return dir;
    // The base-directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "emberfall";
    return HomeDir() / ".local" / "share" / "emberfall";
}

std::filesystem::path Storage::DefaultStorePath() {
    return DefaultDataDir() / STORE_FILE_NAME;
}

} // namespace platform
