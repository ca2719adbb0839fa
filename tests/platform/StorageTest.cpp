/*
 * Checks where saves are placed, which store is current, how writes are counted, and how flags,
 * lists and doubles are encoded as plain ints and strings. The environment and the current store
 * belong to the whole process, so tests that change them must put them back: a guard object
 * restores the variables, and a null store resets the current one. The remaining tests work on
 * their own in-memory stores.
 */
#include "platform/storage/Storage.h"
#include "platform/storage/CountingKvStore.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/StoredFormats.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace platform;

namespace {
// Sets (or, with none, removes) an environment variable for one test and restores it afterwards.
class EnvGuard {
public:
    EnvGuard(const char* name, std::optional<std::string> value) : m_name(name) {
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    // A copy would restore the variable a second time, possibly while another guard still relies
    // on its value.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    std::string m_name;
    // No value means the variable was unset, which differs from set but empty; the destructor
    // restores either state.
    std::optional<std::string> m_old;
};
} // namespace

TEST(StorageTest, DefaultDataDirFollowsTheEnvironment) {
    using Opt = std::optional<std::string>;
    // The app's own variable wins and is used as it stands; the other two get a subfolder added.
    // An empty own value counts as unset, and a relative XDG path is skipped in favour of HOME.
    struct Case {
        Opt own, xdg, home;
        std::string expected;
    } cases[] = {
        {"/srv/saves", "/x/data", "/home/p", "/srv/saves"},
        {"", "/x/data", "/home/p", "/x/data/emberfall"},
        {std::nullopt, "/x/data", "/home/p", "/x/data/emberfall"},
        {std::nullopt, "relative/data", "/home/p", "/home/p/.local/share/emberfall"},
        {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/emberfall"},
    };
    for (auto& c : cases) {
        // All three are set or removed for each case, so nothing from the real environment leaks
        // in.
        EnvGuard own("EMBERFALL_DATA_DIR", c.own), xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(Storage::DefaultDataDir(), c.expected);
        EXPECT_EQ(Storage::DefaultStorePath(), std::filesystem::path(c.expected) / "profile.db");
    }
}

TEST(StorageTest, CurrentDefaultsToAFreshInMemoryStore) {
    // Drops any store an earlier test installed. The write and reads that follow must then reach
    // one and the same default store.
    Storage::SetCurrent(nullptr);
    Storage::Current().SetInt("user-coin", 5);
    EXPECT_EQ(Storage::Current().GetInt("user-coin"), 5);
    EXPECT_TRUE(Storage::CurrentShared()->HasKey("user-coin"));

    auto installed = std::shared_ptr<KvStore>(SqliteKvStore::OpenInMemory());
    Storage::SetCurrent(installed);
    EXPECT_EQ(&Storage::Current(), installed.get());
    Storage::SetCurrent(nullptr);
    // The 5 written at the start is gone, so resetting gives a new store rather than the earlier
    // default.
    EXPECT_FALSE(Storage::Current().HasKey("user-coin"));
}

TEST(StorageTest, CountingStoreRecordsWritesAndPassesThem) {
    auto inner = std::shared_ptr<KvStore>(SqliteKvStore::OpenInMemory());
    CountingKvStore spy(inner);
    spy.Transaction([&] {
        spy.SetString("current-skin", "5");
        spy.SetInt("user-coin", 10);
        spy.Transaction([&] { spy.DeleteKey("chest-start-time"); });
    });
    (void)spy.GetInt("user-coin");
    (void)spy.HasKey("current-skin");
    // Two sets and one delete make 3; the reads do not count. The nested transaction adds nothing
    // to the count of 1.
    EXPECT_EQ(spy.Writes(), 3);
    EXPECT_EQ(spy.WrittenKeys(), (std::vector<std::string>{"current-skin", "user-coin", "chest-start-time"}));
    EXPECT_EQ(spy.Transactions(), 1);
    EXPECT_EQ(inner->GetInt("user-coin"), 10);
    spy.ResetCounts();
    EXPECT_EQ(spy.Writes(), 0);
    EXPECT_EQ(spy.Transactions(), 0);
}

TEST(StoredFormatsTest, FlagsAreOnOnlyForOne) {
    auto store = SqliteKvStore::OpenInMemory();
    struct Case {
        int32_t stored;
        bool on;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto& c : cases) {
        // The fallback is true for each stored value, so a false result must come from the value
        // itself.
        store->SetInt("music-setting", c.stored);
        EXPECT_EQ(StoredFormats::GetFlag(*store, "music-setting", true), c.on) << c.stored;
    }
    EXPECT_TRUE(StoredFormats::GetFlag(*store, "sound-setting", true));
    EXPECT_FALSE(StoredFormats::GetFlag(*store, "first-boss-killed", false));
    StoredFormats::SetFlag(*store, "sound-setting", false);
    // The fallback 1 shows that the 0 was really stored.
    EXPECT_EQ(store->GetInt("sound-setting", 1), 0);
}

TEST(StoredFormatsTest, ListsKeepEmptyItemsAndNumbersRoundTrip) {
    auto store = SqliteKvStore::OpenInMemory();
    // A missing key reads as the empty string, which splits into one empty item, not an empty
    // list.
    EXPECT_EQ(StoredFormats::GetList(*store, "unlock-upgrades"), std::vector<std::string>{""});
    EXPECT_EQ(StoredFormats::GetList(*store, "unlock-skins", "5"), std::vector<std::string>{"5"});
    // Four items need three commas, so the two empty ones at the end survive as "0,2,,".
    std::vector<std::string> points{"0", "2", "", ""};
    StoredFormats::SetList(*store, "world-point-0", points);
    EXPECT_EQ(store->GetString("world-point-0"), "0,2,,");
    EXPECT_EQ(StoredFormats::GetList(*store, "world-point-0"), points);

    EXPECT_EQ(StoredFormats::GetDouble(*store, "chest-start-time"), std::nullopt);
    // The fraction is 1/16, exact in binary, so strict equality is fair. Writing too few digits
    // would lose it.
    StoredFormats::SetDouble(*store, "chest-start-time", 1712345678.0625);
    EXPECT_EQ(StoredFormats::GetDouble(*store, "chest-start-time"), 1712345678.0625);
    // Starts with digits, yet must not be read as 12: the whole text has to be a number.
    store->SetString("chest-start-time", "12/03/2024");
    EXPECT_EQ(StoredFormats::GetDouble(*store, "chest-start-time"), std::nullopt);
    store->SetInt("chest-start-time", 5);
    EXPECT_EQ(StoredFormats::GetDouble(*store, "chest-start-time"), std::nullopt);
}
