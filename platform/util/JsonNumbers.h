#pragma once
// Number checks for designer data: every number the game reads is at most a float or a 32-bit int, so a
// value beyond those (or a non-finite one) is a data fault to report, never to convert.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// The value as a float when it is a finite number within float range.
std::optional<float> JsonFloat(const nlohmann::json& j);
// The value as a double when it is a finite number within float range (the same range as JsonFloat:
// a time or a distance beyond it is a data fault too).
std::optional<double> JsonDouble(const nlohmann::json& j);
// The value as an int when it is a whole number within [min, max] (a float with no fraction counts).
std::optional<int64_t> JsonWhole(const nlohmann::json& j, int64_t min, int64_t max);
std::optional<int32_t> JsonInt(const nlohmann::json& j);

// The JSON pointer ("/a/0/b") of the first number in `j` that is non-finite or beyond float range.
std::optional<std::string> FindUnsafeNumber(const nlohmann::json& j);

} // namespace platform
