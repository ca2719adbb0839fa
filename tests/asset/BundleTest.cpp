/*
 * Checks the bundle format by building a small bundle in memory, reading it back, and then
 * damaging copies of it. Bundle::Build produces the bytes and Bundle::FromMemory either returns a
 * readable bundle or returns nothing and logs an error. Two checksums are involved: one passed in
 * by the caller for the whole file, and one stored in the header for what follows it. The damage
 * cases write at fixed offsets, so they depend on the exact layout of the two-entry bundle.
 */
#include "platform/asset/Bundle.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace platform;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The layout the damage cases rely on: a 16-byte header with the entry count at 8 and the content
// checksum at 12, then two 16-byte table records at 16 and 32, then the names from 48. A record
// starts with name offset and name length and ends with data length, so the first one has these at
// 16, 20 and 28. Changing the names or the number of entries moves these positions.
std::vector<std::uint8_t> TwoEntries() {
    return Bundle::Build({{"level-1-0", Bytes(R"({"name":"level-1-0"})")}, {"empty", {}}});
}

// Writes the lowest byte first on any machine: 0x01020304 becomes 04 03 02 01.
void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

// Rewrites the content checksum so that a damaged table gets past it and must be caught by the bounds checks.
void Reseal(std::vector<std::uint8_t>& b) {
    PutU32(b, 12, Bundle::Checksum(std::span<const std::uint8_t>(b).subspan(16)));
}

TEST(BundleTest, BuildsAndReadsEntriesWithTheStandardCrc) {
    EXPECT_EQ(Bundle::Checksum(Bytes("123456789")), 0xCBF43926u) << "CRC-32 check value";

    const auto bytes = TwoEntries();
    auto bundle = Bundle::FromMemory(bytes, Bundle::Checksum(bytes), "two");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->EntryNames(), (std::vector<std::string>{"level-1-0", "empty"}));
    auto entry = bundle->Find("level-1-0");
    ASSERT_TRUE(entry);
    EXPECT_EQ(std::string(entry->begin(), entry->end()), R"({"name":"level-1-0"})");
    // An entry without data is still found; an empty result and a missing entry are different
    // answers.
    ASSERT_TRUE(bundle->Find("empty"));
    EXPECT_TRUE(bundle->Find("empty")->empty());
    EXPECT_FALSE(bundle->Contains("level-2-0"));
    EXPECT_TRUE(Bundle::FromMemory(bytes, 0)) << "0 leaves the file checksum unchecked";

    // Unload(false) drops the bundle's own data, so Find returns nothing, but does not mark its
    // assets as unloaded. A later Unload(true) still does so on a bundle that is no longer loaded.
    bundle->Unload(false);
    EXPECT_FALSE(bundle->IsLoaded());
    EXPECT_FALSE(bundle->AssetsUnloaded());
    EXPECT_FALSE(bundle->Find("level-1-0"));
    bundle->Unload(true);
    EXPECT_TRUE(bundle->AssetsUnloaded());
}

// Damage to the header needs no Reseal, because the content checksum starts at byte 16. Damage to
// the table does, or the checksum would reject it before the bounds check under test.
TEST(BundleTest, DamagedBytesNeverLoadAndNeverCrash) {
    const auto good = TwoEntries();
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        std::uint32_t crc; // 0 = unchecked
        const char* reason;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }, 0, "shorter than the header"},
        {"header only", [](auto& b) { b.resize(15); }, 0, "shorter than the header"},
        {"wrong magic", [](auto& b) { b[0] ^= 0x5A; }, 0, "wrong magic"},
        {"unknown version", [](auto& b) { b[4] = 7; }, 0, "version 7"},
        {"file checksum", [](auto&) {}, 12345, "differs from the expected 12345"},
        {"flipped data byte", [](auto& b) { b.back() ^= 1; }, 0, "content checksum"},
        {"truncated", [](auto& b) { b.resize(b.size() - 3); }, 0, "content checksum"},
        {"huge entry count", [](auto& b) { PutU32(b, 8, 0xFFFFFFFFu); }, 0, "past the end"},
        {"name past the end",
         [](auto& b) {
             PutU32(b, 16, 0xFFFFFFF0u);
             Reseal(b);
         },
         0, "name outside"},
        {"name inside the table",
         [](auto& b) {
             // Offset 8 is inside the file but before byte 48, where the table ends, so comparing
             // with the file size alone would accept it.
             PutU32(b, 16, 8);
             Reseal(b);
         },
         0, "name outside"},
        {"data length overflows",
         [](auto& b) {
             // Added to the data offset in 32 bits, this length would wrap around to a small
             // number and appear to fit.
             PutU32(b, 28, 0xFFFFFFFFu);
             Reseal(b);
         },
         0, "data outside"},
        {"empty name",
         [](auto& b) {
             PutU32(b, 20, 0);
             Reseal(b);
         },
         0, "name outside"},
        {"same name twice",
         [](auto& b) {
             // Points the second record at the first one's name: offset 48, 9 characters,
             // "level-1-0".
             PutU32(b, 32, 48);
             PutU32(b, 36, 9);
             Reseal(b);
         },
         0, "appears twice"},
    };
    for (const auto& c : cases) {
        // Damages a copy, so the cases do not add up.
        auto bytes = good;
        c.damage(bytes);
        LogCapture log;
        EXPECT_FALSE(Bundle::FromMemory(bytes, c.crc, c.name)) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason))
            << c.name << ": " << (log.Lines().empty() ? "" : log.Lines().back().text);
    }
}

} // namespace
