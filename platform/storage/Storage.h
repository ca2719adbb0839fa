#pragma once
// Where game code finds the player's store. The runner installs the file store at start-up; until then (and
// in tests and tools) it is an in-memory store, so nothing touches the user's files by accident.
#include "platform/storage/KvStore.h"

#include <filesystem>
#include <memory>

namespace platform {

class Storage {
public:
    static constexpr const char* STORE_FILE_NAME = "profile.db";

    static KvStore& Current();
    static std::shared_ptr<KvStore> CurrentShared();
    // Null installs a fresh, empty in-memory store.
    static void SetCurrent(std::shared_ptr<KvStore> store);

    // $EMBERFALL_DATA_DIR, else $XDG_DATA_HOME/emberfall, else ~/.local/share/emberfall.
    static std::filesystem::path DefaultDataDir();
    // <data dir>/profile.db
    static std::filesystem::path DefaultStorePath();
};

} // namespace platform
