/*
 * Walks a record's fields against a parsed JSON tree. A stack of frames mirrors the nesting: Look
 * takes the current member or array element from the top frame, the Visit methods convert it or
 * log a problem, and the Begin and End calls push and pop around nested records and lists. An
 * absent member leaves the value alone without a problem, while a wrong one is logged and counted.
 * The frames point into the caller's document, which must outlive the reader.
 */
#include "core/ConfigJson.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/util/JsonNumbers.h"

using nlohmann::json;
using platform::Log;

namespace {
constexpr const char* kTag = "config";
}

bool ConfigJson::Parse(std::string_view text, std::string_view file, json& out) {
    try {
        out = json::parse(text);
        return true;
    } catch (const json::exception& e) {
        Log::Error(kTag, "{0}: /: not valid JSON: {1}", file, e.what());
        return false;
    }
}

bool ConfigJson::Load(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(kTag, "{0}: cannot be read", path);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// The root frame has an empty path, so a member of it is reported as "/name". SIZE_MAX stands for
// no current element.
ConfigJsonReader::ConfigJsonReader(const json& root, std::string_view file) : m_file(file) {
    m_stack.push_back({&root, "", SIZE_MAX, {}});
}

bool ConfigJsonReader::RootIsObject() {
    if (m_stack.front().node->is_object())
        return true;
    Problem("", "expected an object");
    return false;
}

// Compares the object's keys with those Look has found. Call it only after all fields were
// visited, or members not yet read are warned about as unknown. These warnings do not count as
// problems.
void ConfigJsonReader::ReportUnused() {
    const Frame& f = m_stack.back();
    if (!f.node->is_object())
        return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        if (std::find(f.used.begin(), f.used.end(), it.key()) != f.used.end())
            continue;
        Log::Warn(kTag, "{0}: {1}/{2}: unknown member, ignored", m_file, f.path, it.key());
    }
}

void ConfigJsonReader::Push(const json* node, std::string path) {
    m_stack.push_back({node, std::move(path), SIZE_MAX, {}});
}

void ConfigJsonReader::Pop() {
    ReportUnused();
    m_stack.pop_back();
}

// In an array frame the name is ignored and the current element is returned; SIZE_MAX is never
// below the size, so a read outside BeginElement and EndElement finds nothing. In an object the
// name is marked used even if its value later proves wrong, so one fault is not also reported as
// an unknown member.
const json* ConfigJsonReader::Look(std::string_view name) {
    Frame& f = m_stack.back();
    if (f.node->is_array())
        return f.element < f.node->size() ? &(*f.node)[f.element] : nullptr;
    if (!f.node->is_object())
        return nullptr;
    auto it = f.node->find(std::string(name));
    if (it == f.node->end())
        return nullptr;
    f.used.emplace_back(name);
    return &*it;
}

// For example, the third entry of "worlds" in the root gives "/worlds/2", and its member "levels"
// gives "/worlds/2/levels".
std::string ConfigJsonReader::Path(std::string_view name) const {
    const Frame& f = m_stack.back();
    if (f.node->is_array())
        return f.path + "/" + std::to_string(f.element);
    return f.path + "/" + std::string(name);
}

void ConfigJsonReader::Problem(const std::string& path, const std::string& reason) {
    ++m_problems;
    Log::Error(kTag, "{0}: {1}: {2}", m_file, path.empty() ? "/" : path, reason);
}

void ConfigJsonReader::Wrong(std::string_view name, const char* expected) {
    Problem(Path(name), std::string("expected ") + expected + "; the default is kept");
}

// Fills as many entries as the array has and leaves the rest of `out`, so callers preset the
// optional components. A failure can leave `out` half written, which is why callers pass a local
// buffer.
bool ConfigJsonReader::ReadFloats(const json& j, float* out, size_t min, size_t max) const {
    if (!j.is_array() || j.size() < min || j.size() > max)
        return false;
    for (size_t i = 0; i < j.size(); ++i) {
        auto f = platform::JsonFloat(j[i]);
        if (!f)
            return false;
        out[i] = *f;
    }
    return true;
}

// A number written with a fraction, such as 3.0, is parsed as floating point and so refused.
void ConfigJsonReader::VisitInt(std::string_view n, int& v) {
    const json* j = Look(n);
    if (!j)
        return;
    // Designer numbers are 32-bit; a larger one is a fault in the data, neither clamped nor wrapped.
    if (auto i = j->is_number_integer() ? platform::JsonInt(*j) : std::nullopt)
        v = *i;
    else
        Wrong(n, "a whole number within 32 bits");
}

void ConfigJsonReader::VisitInt64(std::string_view n, int64_t& v) {
    const json* j = Look(n);
    if (!j)
        return;
    if (auto i = j->is_number_integer() ? platform::JsonWhole(*j, INT64_MIN, INT64_MAX) : std::nullopt)
        v = *i;
    else
        Wrong(n, "a whole number within 64 bits");
}

void ConfigJsonReader::VisitFloat(std::string_view n, float& v) {
    const json* j = Look(n);
    if (!j)
        return;
    if (auto f = platform::JsonFloat(*j))
        v = *f;
    else
        Wrong(n, "a finite number within float range");
}

void ConfigJsonReader::VisitDouble(std::string_view n, double& v) {
    const json* j = Look(n);
    if (!j)
        return;
    if (auto d = platform::JsonDouble(*j))
        v = *d;
    else
        Wrong(n, "a finite number within float range");
}

void ConfigJsonReader::VisitBool(std::string_view n, bool& v) {
    const json* j = Look(n);
    if (!j)
        return;
    if (j->is_boolean())
        v = j->get<bool>();
    else
        Wrong(n, "true or false");
}

void ConfigJsonReader::VisitString(std::string_view n, std::string& v) {
    const json* j = Look(n);
    if (!j)
        return;
    if (j->is_string())
        v = j->get<std::string>();
    else
        Wrong(n, "a text");
}

// Null and absence differ: null clears the value, absence keeps the default.
void ConfigJsonReader::VisitOptionalString(std::string_view n, std::optional<std::string>& v) {
    const json* j = Look(n);
    if (!j)
        return;
    if (j->is_null())
        v.reset();
    else if (j->is_string())
        v = j->get<std::string>();
    else
        Wrong(n, "a text or null");
}

void ConfigJsonReader::VisitVec2(std::string_view n, platform::Vec2& v) {
    const json* j = Look(n);
    if (!j)
        return;
    float f[2];
    if (ReadFloats(*j, f, 2, 2))
        v = {f[0], f[1]};
    else
        Wrong(n, "[x, y]");
}

void ConfigJsonReader::VisitVec3(std::string_view n, platform::Vec3& v) {
    const json* j = Look(n);
    if (!j)
        return;
    // The third number may be omitted: [1, 2] gives (1, 2, 0).
    float f[3] = {0, 0, 0};
    if (ReadFloats(*j, f, 2, 3))
        v = {f[0], f[1], f[2]};
    else
        Wrong(n, "[x, y, z]");
}

void ConfigJsonReader::VisitColor(std::string_view n, platform::Color& v) {
    const json* j = Look(n);
    if (!j)
        return;
    // Alpha may be omitted: [1, 0, 0] gives (1, 0, 0, 1).
    float f[4] = {1, 1, 1, 1};
    if (ReadFloats(*j, f, 3, 4))
        v = {f[0], f[1], f[2], f[3]};
    else
        Wrong(n, "[r, g, b, a] in 0..1");
}

void ConfigJsonReader::VisitLayerMask(std::string_view n, platform::LayerMask& v) {
    const json* j = Look(n);
    if (!j)
        return;
    if (auto bits = j->is_number_integer() ? platform::JsonWhole(*j, 0, UINT32_MAX) : std::nullopt)
        v.value = uint32_t(*bits);
    else
        Wrong(n, "a layer mask number");
}

void ConfigJsonReader::VisitEnum(std::string_view n, int& v, const platform::EnumInfo& info) {
    const json* j = Look(n);
    if (!j)
        return;
    if (j->is_string()) {
        if (auto val = info.ValueOf(j->get<std::string>()))
            v = *val;
        else
            Problem(Path(n), "unknown value \"" + j->get<std::string>() + "\"; the default is kept");
    } else {
        Wrong(n, "a value name");
    }
}

void ConfigJsonReader::VisitRef(std::string_view n, platform::RefField) {
    // Configuration records live outside the scene; they name assets by address, never objects.
    if (Look(n))
        Problem(Path(n), "object references are not allowed in configuration; use an asset address");
}

void ConfigJsonReader::VisitAsset(std::string_view n, platform::AssetRef& v) {
    const json* j = Look(n);
    if (!j)
        return;
    if (j->is_string())
        v.address = j->get<std::string>();
    else if (j->is_null())
        v.address.clear();
    else
        Wrong(n, "an asset address");
}

// Any kind of value is taken whole, null included; names inside it are not checked.
void ConfigJsonReader::VisitJson(std::string_view n, json& v) {
    if (const json* j = Look(n))
        v = *j;
}

// False means nothing was pushed, so EndRecord belongs only after true; an extra pop would drop
// the parent's frame.
bool ConfigJsonReader::BeginRecord(std::string_view n) {
    const json* j = Look(n);
    if (!j)
        return false;
    if (!j->is_object()) {
        Wrong(n, "an object");
        return false;
    }
    Push(j, Path(n));
    return true;
}

void ConfigJsonReader::EndRecord() {
    Pop();
}

// kKeep tells the caller to leave its list as it is, and no frame is pushed. An empty JSON list
// does push one and returns 0, so the two cases differ.
size_t ConfigJsonReader::BeginArray(std::string_view n, size_t) {
    const json* j = Look(n);
    if (!j)
        return kKeep;
    if (!j->is_array()) {
        Wrong(n, "a list");
        return kKeep;
    }
    Push(j, Path(n));
    return j->size();
}

void ConfigJsonReader::BeginElement(size_t index) {
    m_stack.back().element = index;
}
void ConfigJsonReader::EndElement() {
    m_stack.back().element = SIZE_MAX;
}
void ConfigJsonReader::EndArray() {
    // Popped directly, since an array frame has no member names to report as unused.
    m_stack.pop_back();
}
