/*
 * Converts flags, lists and numbers to and from the integers and text that a KvStore holds, each
 * setter writing the form its getter reads back.
 */
#include "platform/storage/StoredFormats.h"

#include "platform/util/Strings.h"

namespace platform::StoredFormats {

// A stored 2 reads as off even when def is true.
bool GetFlag(const KvStore& store, std::string_view key, bool def) {
    return IsFlagOn(store.GetInt(key, def ? 1 : 0));
}
void SetFlag(KvStore& store, std::string_view key, bool on) {
    store.SetInt(key, on ? 1 : 0);
}

std::vector<std::string> SplitList(std::string_view text) {
    return Strings::Split(text, ',');
}
// Items are not escaped: the single item "a,b" reads back as two.
std::string JoinList(std::span<const std::string> items) {
    return Strings::Join(items, ",");
}

std::vector<std::string> GetList(const KvStore& store, std::string_view key, std::string_view def) {
    return SplitList(store.GetString(key, def));
}
void SetList(KvStore& store, std::string_view key, std::span<const std::string> items) {
    store.SetString(key, JoinList(items));
}

std::optional<double> GetDouble(const KvStore& store, std::string_view key) {
    // GetString alone could not tell an absent key from stored empty text.
    if (!store.HasKey(key))
        return std::nullopt;
    return Strings::ParseDouble(store.GetString(key));
}
void SetDouble(KvStore& store, std::string_view key, double value) {
    store.SetString(key, Strings::FormatDouble(value));
}

} // namespace platform::StoredFormats
