/*
 * Translates enumeration values to and from their data names by linear search, the first match
 * winning.
 */
#include "platform/template/FieldVisitor.h"

namespace platform {

std::optional<int> EnumInfo::ValueOf(std::string_view name) const {
    for (auto& [n, v] : entries)
        if (n == name) return v;
    return std::nullopt;
}

std::string EnumInfo::NameOf(int value) const {
    for (auto& [n, v] : entries)
        if (v == value) return n;
    // A value without a name is written as its decimal digits.
    return std::to_string(value);
}

namespace detail {
Object* PickGameObject(GameObject& g) { return &g; }
} // namespace detail

} // namespace platform
