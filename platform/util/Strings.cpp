/*
 * Text helpers that work byte by byte and do not depend on the process locale. Case changes and
 * case-insensitive searches touch only ASCII letters, so bytes of multi-byte UTF-8 characters pass
 * through unchanged and indexes count bytes. Number parsing trims blanks and one plus sign, then
 * requires from_chars to consume everything left.
 */
#include "platform/util/Strings.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace platform::Strings {
namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Returns a view into the caller's text, so it must not outlive that text. All-blank input gives
// an empty view.
std::string_view TrimView(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// from_chars takes no '+'; one is allowed here when a digit or '.' follows it.
std::string_view SkipPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5", "++5" and a lone "+" keep their plus so that from_chars rejects
    // them.
    if (text.size() >= 2 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}

template <class T> std::string JoinItems(std::span<const T> items, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        // The separator goes before every item but the first, so an empty list gives "" and
        // nothing trails the last item.
        if (i > 0)
            out += separator;
        if constexpr (std::is_same_v<T, std::string>)
            out += items[i];
        else
            out += std::to_string(items[i]);
    }
    return out;
}
} // namespace

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> items;
    size_t start = 0;
    // Runs one step past the last character so that the end closes the final item: "0,2," gives
    // "0" at 1, "2" at 3 and "" at 4. The end is tested first, so text[i] is not read there.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            items.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return items;
}

std::string Join(std::span<const std::string> items, std::string_view separator) {
    return JoinItems(items, separator);
}
std::string Join(std::span<const int32_t> items, std::string_view separator) {
    return JoinItems(items, separator);
}

std::string Trim(std::string_view text) {
    return std::string(TrimView(text));
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = UpperAscii(c);
    return out;
}
std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}
bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return IndexOfIgnoreCase(text, part) != std::string_view::npos;
}
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}

size_t IndexOfIgnoreCase(std::string_view text, std::string_view part) {
    if (part.size() > text.size())
        return std::string_view::npos;
    for (size_t i = 0; i + part.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < part.size() && LowerAscii(text[i + k]) == LowerAscii(part[k]))
            ++k;
        if (k == part.size())
            return i;
    }
    return std::string_view::npos;
}

std::string FindIgnoreCase(std::string_view text, std::string_view part, char until) {
    size_t start = IndexOfIgnoreCase(text, part);
    if (start == std::string_view::npos)
        return {};
    // The search for `until` starts after the match, so the same character inside `part` does not
    // cut the slice: "A_Boss_B" with "a_boss" and '_' gives "A_Boss".
    size_t end = text.find(until, start + part.size());
    return std::string(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` matches everywhere without moving start forward, so the loop below would not
    // end.
    if (from.empty())
        return std::string(text);
    std::string out;
    size_t start = 0;
    for (size_t hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, start)) {
        out.append(text.substr(start, hit - start)).append(to);
        // Continues after the replaced piece and never rescans inserted text: "aaa" with "aa" to
        // "b" gives "ba", and "a" to "aa" still ends.
        start = hit + from.size();
    }
    out.append(text.substr(start));
    return out;
}

std::optional<int32_t> ParseInt(std::string_view text) {
    std::string_view digits = SkipPlus(TrimView(text));
    int32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check rejects leftovers such as "12x"; the error covers empty text and overflow such
    // as 2147483648.
    if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::optional<double> ParseDouble(std::string_view text) {
    std::string_view number = SkipPlus(TrimView(text));
    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars accepts "inf" and "nan" as valid input, so finiteness needs its own test.
    if (error != std::errc{} || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FormatDouble(double value) {
    char buffer[64];
    // to_chars writes no terminating zero, so the string is built from the start and the returned
    // end. The shortest form of a double fits well within the buffer.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, error == std::errc{} ? end : buffer);
}

std::string FormatThousands(int64_t value, std::string_view language) {
    char group = language == "vi" ? '.' : ',';
    // Unsigned magnitude so that the most negative value keeps all its digits.
    uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 gets one at i
        // = 1 (6 left) and i = 4 (3 left), giving "1,234,567". The i > 0 test keeps "123" from
        // starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += group;
        out += digits[i];
    }
    return out;
}

} // namespace platform::Strings
