#pragma once
// How values the store cannot hold directly are written: flags as 1/0, lists as comma-joined text, instants
// and lifetimes as shortest round-trip decimal text.
#include "platform/storage/KvStore.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::StoredFormats {

// A stored flag is on only when it is exactly 1.
constexpr bool IsFlagOn(int32_t stored) {
    return stored == 1;
}
bool GetFlag(const KvStore& store, std::string_view key, bool def);
void SetFlag(KvStore& store, std::string_view key, bool on);

// Split without an emptiness test: "" -> [""]; empty items are kept.
std::vector<std::string> SplitList(std::string_view text);
std::string JoinList(std::span<const std::string> items);
std::vector<std::string> GetList(const KvStore& store, std::string_view key, std::string_view def = {});
void SetList(KvStore& store, std::string_view key, std::span<const std::string> items);

// None when the key is absent or its text is not a finite number.
std::optional<double> GetDouble(const KvStore& store, std::string_view key);
void SetDouble(KvStore& store, std::string_view key, double value);

} // namespace platform::StoredFormats
