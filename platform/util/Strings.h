#pragma once
// Culture-invariant text helpers: list texts, ASCII case, number parsing and formatting.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::Strings {

// Every item between separators, empty ones included: "" -> [""], "0,2,," -> ["0", "2", "", ""].
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(std::span<const std::string> items, std::string_view separator);
std::string Join(std::span<const int32_t> items, std::string_view separator);

// Removes ASCII blanks (space, tab, CR, LF, VT, FF) at both ends.
std::string Trim(std::string_view text);
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);

bool Contains(std::string_view text, std::string_view part);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
// Index of the first ASCII-case-insensitive match, or npos. An empty `part` matches at 0.
size_t IndexOfIgnoreCase(std::string_view text, std::string_view part);
// The slice of `text`, in its own case, from the first case-insensitive match of `part` up to (not including)
// the next `until` character or the end; "" when `part` does not occur.
// ("World2_BossGolem_A", "boss", '_') -> "BossGolem".
std::string FindIgnoreCase(std::string_view text, std::string_view part, char until);
// Every occurrence of `from` replaced, left to right; an empty `from` leaves the text as it is.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Optional sign, ASCII digits, surrounding blanks allowed; anything else or an out-of-range value -> none.
std::optional<int32_t> ParseInt(std::string_view text);
// Decimal or exponent form, optional sign, surrounding blanks allowed; non-finite values -> none.
std::optional<double> ParseDouble(std::string_view text);
// The shortest text that parses back to exactly `value`.
std::string FormatDouble(double value);

// Digits grouped by three: '.' for "vi", ',' for every other language; the sign is kept.
std::string FormatThousands(int64_t value, std::string_view language);

} // namespace platform::Strings
