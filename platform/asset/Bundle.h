#pragma once
// A bundle: one file holding named entries (level templates), loaded whole into memory.
//
// Layout (all integers little-endian):
//   0   4 bytes  magic "EFBD"
//   4   u16      format version (1)
//   6   u16      flags (0)
//   8   u32      entry count
//   12  u32      CRC-32 of every byte from offset 16 to the end (table, names and data)
//   16  entry table, 16 bytes per entry: u32 name offset, u32 name length, u32 data offset, u32 data length
//       (offsets from the start of the file; names and data lie after the table)
// The catalogue may also give the CRC-32 of the whole file; 0 means unchecked.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Bundle {
public:
    struct Entry {
        std::string name;
        std::span<const std::uint8_t> bytes;
    };

    // Reads a bundle from its (unscrambled) bytes. Returns null, with one log line naming `name` and the
    // reason, when the bytes are not a valid bundle or `crc` (when not 0) differs from the file's CRC-32.
    // Every offset is bounds-checked: garbage never crashes.
    static std::shared_ptr<Bundle> FromMemory(std::vector<std::uint8_t> bytes, std::uint32_t crc,
                                              std::string_view name = {});
    // Writes a bundle holding `entries` in the given order. Names must be unique and non-empty.
    static std::vector<std::uint8_t>
    Build(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries);
    // The standard CRC-32 (as zlib and PNG compute it).
    static std::uint32_t Checksum(std::span<const std::uint8_t> bytes);

    // Calls of FromMemory in this run (to see that a cached bundle is not read twice).
    static int MemoryLoadCount();
    static void ResetMemoryLoadCount();

    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    const std::string& Name() const { return m_name; }
    // False once unloaded.
    bool IsLoaded() const { return m_loaded; }
    // True once unloaded together with the assets loaded from it: the asset system then forgets them.
    bool AssetsUnloaded() const { return m_assetsUnloaded; }

    std::vector<std::string> EntryNames() const;
    bool Contains(std::string_view entryName) const;
    // The entry's bytes; none when the bundle has no such entry or was unloaded. Valid while loaded.
    std::optional<std::span<const std::uint8_t>> Find(std::string_view entryName) const;

    // Frees the bytes. With `withAssets` the assets loaded from this bundle are unloaded too.
    void Unload(bool withAssets = true);

private:
    Bundle() = default;

    std::string m_name;
    std::vector<std::uint8_t> m_bytes;
    std::vector<Entry> m_entries;
    bool m_loaded = true;
    bool m_assetsUnloaded = false;
};

} // namespace platform
