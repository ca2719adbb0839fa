#pragma once
// Reads our JSON content files with a path to every value, so a bad file is reported as
// "test-figure.json: bones[3].parent: unknown bone 'hipp'" and the load refuses the file instead of crashing.
// Skeleton and animator data both read through it.
#include "platform/math/Vector.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform {

// Raised inside a parser and caught by JsonReader::Guard at the parser's boundary; never leaves the engine.
struct JsonReadError {
    std::string path;
    std::string reason;
};

class JsonReader {
public:
    using Json = nlohmann::json;

    // Every number we read must be finite and within this magnitude (keeps later maths finite).
    static constexpr double MAX_MAGNITUDE = 1e6;

    // Parses text; a syntax error becomes a JsonReadError carrying the library's reason.
    static Json ParseText(std::string_view text);
    [[noreturn]] static void Fail(const std::string& path, std::string reason);

    static std::string Key(const std::string& path, std::string_view key);
    static std::string Index(const std::string& path, size_t index);

    // Type checks that fail with the path when the value has another type.
    static const Json& Object(const Json& value, const std::string& path);
    static const Json& Array(const Json& value, const std::string& path);
    // The member or null; `object` must be an object.
    static const Json* Find(const Json& object, std::string_view key);

    // Optional members: the fallback when absent, an error when present with a wrong type or out of range.
    static float Float(const Json& object, std::string_view key, const std::string& path, float fallback);
    static int Int(const Json& object, std::string_view key, const std::string& path, int fallback);
    static bool Bool(const Json& object, std::string_view key, const std::string& path, bool fallback);
    static std::string String(const Json& object, std::string_view key, const std::string& path,
                              std::string fallback);
    static Color ColorValue(const Json& object, std::string_view key, const std::string& path,
                            Color fallback);
    // Required members.
    static std::string RequiredString(const Json& object, std::string_view key, const std::string& path);
    static float RequiredFloat(const Json& object, std::string_view key, const std::string& path);

    static float ToFloat(const Json& value, const std::string& path);
    // "rrggbb" or "rrggbbaa" hex, or an array of 3 or 4 numbers in 0..1.
    static Color ToColor(const Json& value, const std::string& path);

    // Runs parse(); reader and library errors become one error line "source: path: reason" under `tag`.
    // Returns whether parse() finished.
    template <class F> static bool Guard(std::string_view tag, std::string_view source, F&& parse) {
        try {
            parse();
            return true;
        } catch (const JsonReadError& e) {
            Report(tag, source, e.path, e.reason);
        } catch (const std::exception& e) {
            Report(tag, source, "", e.what());
        }
        return false;
    }

private:
    static void Report(std::string_view tag, std::string_view source, const std::string& path,
                       const std::string& reason);
};

} // namespace platform
