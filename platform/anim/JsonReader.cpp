/*
 * Turns parsed JSON into checked C++ values and throws a JsonReadError naming the path of the
 * first value that does not fit. The optional readers look a member up with Find, return the
 * fallback when it is absent, and otherwise check it under the path that Key builds; the required
 * ones fail instead of falling back. Nothing is kept between calls, so the caller passes the path
 * along as it descends. The throws are meant to end in Guard, which logs them through Report, so
 * parsing code has to run inside it.
 */
#include "platform/anim/JsonReader.h"

#include "platform/log/Log.h"

#include <cmath>
#include <limits>

namespace platform {

// The error path is empty because no value exists yet when the syntax is broken. Fail never
// returns, so the catch branch needs no return value.
JsonReader::Json JsonReader::ParseText(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        Fail("", std::string("not valid JSON (") + e.what() + ")");
    }
}

void JsonReader::Fail(const std::string& path, std::string reason) {
    throw JsonReadError{path, std::move(reason)};
}

// An empty path means the root, which gets no leading dot: "" and "bones" give "bones", while
// "bones[3]" and "parent" give "bones[3].parent".
std::string JsonReader::Key(const std::string& path, std::string_view key) {
    if (path.empty())
        return std::string(key);
    std::string out = path;
    out += '.';
    out += key;
    return out;
}

std::string JsonReader::Index(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

const JsonReader::Json& JsonReader::Object(const Json& value, const std::string& path) {
    if (!value.is_object())
        Fail(path, "expected an object");
    return value;
}

const JsonReader::Json& JsonReader::Array(const Json& value, const std::string& path) {
    if (!value.is_array())
        Fail(path, "expected an array");
    return value;
}

// The pointer leads into the object itself, so it lasts only as long as that object stays alive
// and unchanged. A member holding JSON null counts as found, so the typed readers reject it
// instead of using their fallback.
const JsonReader::Json* JsonReader::Find(const Json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

float JsonReader::ToFloat(const Json& value, const std::string& path) {
    if (!value.is_number())
        Fail(path, "expected a number");
    // Checked as a double before narrowing, so an oversized value is refused while it is still
    // exact enough to judge. The limit itself passes.
    double v = value.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > MAX_MAGNITUDE)
        Fail(path, "number out of range");
    return float(v);
}

float JsonReader::Float(const Json& object, std::string_view key, const std::string& path, float fallback) {
    const Json* v = Find(object, key);
    return v ? ToFloat(*v, Key(path, key)) : fallback;
}

float JsonReader::RequiredFloat(const Json& object, std::string_view key, const std::string& path) {
    const Json* v = Find(object, key);
    if (!v)
        Fail(Key(path, key), "missing");
    return ToFloat(*v, Key(path, key));
}

int JsonReader::Int(const Json& object, std::string_view key, const std::string& path, int fallback) {
    const Json* v = Find(object, key);
    if (!v)
        return fallback;
    // The library stores 3.0 as a floating-point number, so it is refused here although its value
    // is whole.
    if (!v->is_number_integer())
        Fail(Key(path, key), "expected a whole number");
    // Large unsigned values are compared before any signed conversion; read as int64_t, one above
    // that type's range could turn negative and slip past the check below.
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int>::max()))
            Fail(Key(path, key), "number out of range");
        return int(u);
    }
    auto i = v->get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        Fail(Key(path, key), "number out of range");
    return int(i);
}

bool JsonReader::Bool(const Json& object, std::string_view key, const std::string& path, bool fallback) {
    const Json* v = Find(object, key);
    if (!v)
        return fallback;
    if (!v->is_boolean())
        Fail(Key(path, key), "expected true or false");
    return v->get<bool>();
}

std::string JsonReader::String(const Json& object, std::string_view key, const std::string& path,
                               std::string fallback) {
    const Json* v = Find(object, key);
    if (!v)
        return fallback;
    if (!v->is_string())
        Fail(Key(path, key), "expected a string");
    return v->get<std::string>();
}

std::string JsonReader::RequiredString(const Json& object, std::string_view key, const std::string& path) {
    const Json* v = Find(object, key);
    if (!v)
        Fail(Key(path, key), "missing");
    if (!v->is_string())
        Fail(Key(path, key), "expected a string");
    return v->get<std::string>();
}

namespace {
// Returns 0 to 15 for a hex digit of either case and -1 for other characters, which the caller
// must test before combining digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

// Both forms start from four channels of 1, so a colour given without alpha is opaque. "ff8000"
// becomes 1, about 0.502, 0 and alpha 1.
Color JsonReader::ToColor(const Json& value, const std::string& path) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        // Besides fixing the format, this guarantees an even length, so s[i + 1] below stays
        // inside the string.
        if (s.size() != 6 && s.size() != 8)
            Fail(path, "expected a colour as rrggbb or rrggbbaa");
        float channel[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < s.size(); i += 2) {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0)
                Fail(path, "expected a colour as rrggbb or rrggbbaa");
            channel[i / 2] = float(hi * 16 + lo) / 255.0f;
        }
        return {channel[0], channel[1], channel[2], channel[3]};
    }
    if (value.is_array()) {
        if (value.size() != 3 && value.size() != 4)
            Fail(path, "expected 3 or 4 colour channels");
        float channel[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            // The element's own index goes into the path, so a bad third channel is reported as
            // "[2]" after the colour's path. ToFloat has already refused non-numbers when the 0..1
            // check runs.
            float c = ToFloat(value[i], Index(path, i));
            if (c < 0 || c > 1)
                Fail(Index(path, i), "colour channel outside 0..1");
            channel[i] = c;
        }
        return {channel[0], channel[1], channel[2], channel[3]};
    }
    Fail(path, "expected a colour");
}

Color JsonReader::ColorValue(const Json& object, std::string_view key, const std::string& path,
                             Color fallback) {
    const Json* v = Find(object, key);
    return v ? ToColor(*v, Key(path, key)) : fallback;
}

// Without a path, as for syntax errors and library exceptions, the middle part is left out so the
// line has no empty segment.
void JsonReader::Report(std::string_view tag, std::string_view source, const std::string& path,
                        const std::string& reason) {
    if (path.empty())
        Log::Error(tag, "{0}: {1}", source, reason);
    else
        Log::Error(tag, "{0}: {1}: {2}", source, path, reason);
}

} // namespace platform
