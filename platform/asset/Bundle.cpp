/*
 * Reads and writes a little-endian container of named byte blocks. Build lays out header, entry
 * table and payload in one buffer. FromMemory does the reverse: it checks everything before it
 * hands out an object, then takes over the buffer. The entries are spans into that single buffer,
 * so lookups copy no data, and a span from Find must not be used after Unload. Once unloaded, a
 * bundle stays unloaded and answers lookups as if it were empty.
 */
#include "platform/asset/Bundle.h"

#include "platform/log/Log.h"

#include <SDL_stdinc.h>

#include <algorithm>
#include <limits>

namespace platform {
namespace {

constexpr char TAG[] = "asset";
constexpr std::uint8_t MAGIC[4] = {'E', 'F', 'B', 'D'};
constexpr std::uint16_t FORMAT_VERSION = 1;
constexpr std::size_t HEADER_SIZE = 16;
constexpr std::size_t ENTRY_SIZE = 16;

// Counts rejected loads too, since FromMemory raises it before its first check.
int g_memoryLoads = 0;

// Each byte is widened before the shift, because a promoted int would overflow for a top byte of
// 128 or more. Bytes 01 02 00 00 give 1 + 2 * 256 = 513. There is no bounds check: the caller must
// make sure that at + 3 is inside the vector.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t ReadU16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}
void WriteU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}
void WriteU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
// True when [offset, offset + length) lies inside [begin, size), without overflow.
bool InRange(std::uint64_t offset, std::uint64_t length, std::uint64_t begin, std::uint64_t size) {
    // The second test must come before the subtraction, which would otherwise wrap. With size 36,
    // offset 33 and length 3 pass because 3 <= 36 - 33, and length 4 fails. A zero length is
    // accepted even at offset == size, so empty data at the end of the file is valid.
    return offset >= begin && offset <= size && length <= size - offset;
}

} // namespace

std::uint32_t Bundle::Checksum(std::span<const std::uint8_t> bytes) {
    return SDL_crc32(0, bytes.data(), bytes.size());
}

int Bundle::MemoryLoadCount() {
    return g_memoryLoads;
}
void Bundle::ResetMemoryLoadCount() {
    g_memoryLoads = 0;
}

std::shared_ptr<Bundle> Bundle::FromMemory(std::vector<std::uint8_t> bytes, std::uint32_t crc,
                                           std::string_view name) {
    ++g_memoryLoads;
    auto reject = [&](std::string_view reason) {
        Log::Error(TAG, "Cannot load bundle '{0}' from memory ({1} bytes): {2}", name, bytes.size(), reason);
        return std::shared_ptr<Bundle>();
    };
    // This check comes first because the reads below use fixed header offsets without testing
    // them.
    if (bytes.size() < HEADER_SIZE)
        return reject("shorter than the header");
    if (!std::equal(std::begin(MAGIC), std::end(MAGIC), bytes.begin()))
        return reject("not a bundle (wrong magic; wrongly scrambled?)");
    if (ReadU16(bytes, 4) != FORMAT_VERSION)
        return reject(Format("unknown format version {0}", ReadU16(bytes, 4)));
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return reject("larger than 4 GiB");
    // This covers the whole file, header included, while the stored checksum further down covers
    // only what follows the header.
    if (crc != 0) {
        std::uint32_t actual = Checksum(bytes);
        if (actual != crc)
            return reject(Format("checksum {0} differs from the expected {1}", actual, crc));
    }
    const std::uint64_t size = bytes.size();
    const std::uint64_t count = ReadU32(bytes, 8);
    // Dividing the space left avoids multiplying an unchecked count. A 36-byte file has room for
    // (36 - 16) / 16 = 1 entry, so a count of 2 is rejected.
    if (count > (size - HEADER_SIZE) / ENTRY_SIZE)
        return reject(Format("entry table of {0} entries past the end", count));
    const std::uint32_t innerCrc = ReadU32(bytes, 12);
    if (Checksum(std::span<const std::uint8_t>(bytes).subspan(HEADER_SIZE)) != innerCrc)
        return reject("corrupt (content checksum mismatch)");

    // The constructor is private, so std::make_shared cannot be used here.
    std::shared_ptr<Bundle> bundle(new Bundle());
    bundle->m_name = std::string(name);
    const std::uint64_t tableEnd = HEADER_SIZE + count * ENTRY_SIZE;
    // Holds offsets, not spans, until every entry has passed. A rejection inside the loop just
    // drops the half-built bundle.
    std::vector<std::pair<std::string, std::pair<std::uint32_t, std::uint32_t>>> ranges;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::size_t at = HEADER_SIZE + i * ENTRY_SIZE;
        const std::uint32_t nameOffset = ReadU32(bytes, at), nameLength = ReadU32(bytes, at + 4);
        const std::uint32_t dataOffset = ReadU32(bytes, at + 8), dataLength = ReadU32(bytes, at + 12);
        // Names and data must start at or after tableEnd, so they cannot overlap the header or the
        // table.
        if (nameLength == 0 || !InRange(nameOffset, nameLength, tableEnd, size))
            return reject(Format("entry {0} has its name outside the file", i));
        if (!InRange(dataOffset, dataLength, tableEnd, size))
            return reject(Format("entry {0} has its data outside the file", i));
        std::string entryName(reinterpret_cast<const char*>(bytes.data() + nameOffset), nameLength);
        if (std::any_of(ranges.begin(), ranges.end(), [&](const auto& r) { return r.first == entryName; }))
            return reject(Format("entry name '{0}' appears twice", entryName));
        ranges.emplace_back(std::move(entryName), std::make_pair(dataOffset, dataLength));
    }
    // The bytes move to their final owner before spans are made from them. From here on m_bytes
    // must not be resized while m_entries holds spans.
    bundle->m_bytes = std::move(bytes);
    for (auto& [entryName, range] : ranges) {
        bundle->m_entries.push_back(
            {std::move(entryName),
             std::span<const std::uint8_t>(bundle->m_bytes).subspan(range.first, range.second)});
    }
    return bundle;
}

std::vector<std::uint8_t>
Bundle::Build(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries) {
    // For one entry "a" with 3 data bytes the size is 16 + 16 + 1 + 3 = 36; its name goes to
    // offset 32 and its data to 33.
    std::size_t size = HEADER_SIZE + entries.size() * ENTRY_SIZE;
    for (const auto& [name, data] : entries)
        size += name.size() + data.size();
    std::vector<std::uint8_t> out(size, 0);
    std::copy(std::begin(MAGIC), std::end(MAGIC), out.begin());
    WriteU16(out, 4, FORMAT_VERSION);
    WriteU16(out, 6, 0);
    WriteU32(out, 8, std::uint32_t(entries.size()));
    std::size_t cursor = HEADER_SIZE + entries.size() * ENTRY_SIZE;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [name, data] = entries[i];
        const std::size_t at = HEADER_SIZE + i * ENTRY_SIZE;
        WriteU32(out, at, std::uint32_t(cursor));
        WriteU32(out, at + 4, std::uint32_t(name.size()));
        std::copy(name.begin(), name.end(), out.begin() + std::ptrdiff_t(cursor));
        cursor += name.size();
        WriteU32(out, at + 8, std::uint32_t(cursor));
        WriteU32(out, at + 12, std::uint32_t(data.size()));
        std::copy(data.begin(), data.end(), out.begin() + std::ptrdiff_t(cursor));
        cursor += data.size();
    }
    // Has to be the last write, because the checksum covers the table and payload filled in by the
    // loop.
    WriteU32(out, 12, Checksum(std::span<const std::uint8_t>(out).subspan(HEADER_SIZE)));
    return out;
}

std::vector<std::string> Bundle::EntryNames() const {
    std::vector<std::string> names;
    if (!m_loaded)
        return names;
    for (const auto& e : m_entries)
        names.push_back(e.name);
    return names;
}

bool Bundle::Contains(std::string_view entryName) const {
    return Find(entryName).has_value();
}

// An entry without data gives an empty span, which differs from no value at all.
std::optional<std::span<const std::uint8_t>> Bundle::Find(std::string_view entryName) const {
    if (!m_loaded)
        return std::nullopt;
    for (const auto& e : m_entries)
        if (e.name == entryName)
            return e.bytes;
    return std::nullopt;
}

void Bundle::Unload(bool withAssets) {
    // Set before the early return, so Unload(false) followed by Unload(true) still marks the
    // assets as unloaded.
    if (withAssets)
        m_assetsUnloaded = true;
    if (!m_loaded)
        return;
    m_loaded = false;
    // The entries go first because their spans point into m_bytes. Clearing a vector keeps its
    // capacity, hence the shrink request after it.
    m_entries.clear();
    m_bytes.clear();
    m_bytes.shrink_to_fit();
}

} // namespace platform
