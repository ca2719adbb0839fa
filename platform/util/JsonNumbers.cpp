/*
 * Range checks that stand between parsed JSON and the game's number types. The single-value
 * readers return none instead of converting a bad number, while FindUnsafeNumber searches a whole
 * document with the same SafeNumber test as JsonFloat and JsonDouble.
 */
#include "platform/util/JsonNumbers.h"

#include <cmath>
#include <limits>

namespace platform {
namespace {
bool SafeNumber(const nlohmann::json& j) {
    if (!j.is_number_float())
        return true; // integers are at most 64 bits: within float range
    double v = j.get<double>();
    return std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max());
}

// Depth first, stopping at the first bad number: {"a": [1, {"b": 1e39}]} gives "/a/1/b", since
// 1e39 exceeds the float maximum of about 3.4e38. A bad number at the root is reported as "/".
std::optional<std::string> FindUnsafe(const nlohmann::json& j, const std::string& path) {
    if (j.is_number())
        return SafeNumber(j) ? std::nullopt : std::optional<std::string>(path.empty() ? "/" : path);
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            if (auto bad = FindUnsafe(j[i], path + "/" + std::to_string(i)))
                return bad;
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (auto bad = FindUnsafe(*it, path + "/" + it.key()))
                return bad;
    }
    return std::nullopt;
}
} // namespace

std::optional<float> JsonFloat(const nlohmann::json& j) {
    if (!j.is_number() || !SafeNumber(j))
        return std::nullopt;
    return float(j.get<double>());
}

std::optional<double> JsonDouble(const nlohmann::json& j) {
    if (!j.is_number() || !SafeNumber(j))
        return std::nullopt;
    return j.get<double>();
}

std::optional<int64_t> JsonWhole(const nlohmann::json& j, int64_t min, int64_t max) {
    // Tested before the signed case because is_number_integer is also true for unsigned values,
    // and reading a huge one as int64_t would change it.
    if (j.is_number_unsigned()) {
        uint64_t v = j.get<uint64_t>();
        // A negative max is ruled out first, as its conversion to uint64_t would become a huge
        // limit.
        if (max < 0 || v > uint64_t(max))
            return std::nullopt;
        return int64_t(v);
    }
    if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        if (v < min || v > max)
            return std::nullopt;
        return v;
    }
    // 3.0 passes as 3 and 2.5 fails. With the largest int64_t as max, double(max) rounds up to
    // 2^63, so the exclusive upper test still rejects 2^63, which would not fit.
    if (j.is_number_float()) {
        double v = j.get<double>();
        // Compared as doubles before any conversion: casting an out-of-range double is undefined.
        if (!std::isfinite(v) || v != std::floor(v) || v < double(min) || v >= double(max) + 1.0)
            return std::nullopt;
        return int64_t(v);
    }
    return std::nullopt;
}

std::optional<int32_t> JsonInt(const nlohmann::json& j) {
    // The limits passed here make the narrowing cast lossless.
    if (auto v = JsonWhole(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))
        return int32_t(*v);
    return std::nullopt;
}

std::optional<std::string> FindUnsafeNumber(const nlohmann::json& j) {
    return FindUnsafe(j, "");
}

} // namespace platform
