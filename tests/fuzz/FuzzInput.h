#pragma once
// What every fuzz target starts with: the engine's console quiet (bad inputs log a lot) and the bytes as
// text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/log/Log.h"

namespace fuzz {
inline std::string_view QuietText(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        platform::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
    return {reinterpret_cast<const char*>(data), size};
}
} // namespace fuzz
