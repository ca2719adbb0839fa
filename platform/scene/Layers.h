#pragma once
// The project's 32 named layers (collision filtering, camera culling, relay masks).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

class Layers {
public:
    // Index of a named layer, or -1.
    static int IndexOf(std::string_view name);
    static const std::string& NameOf(int index);
    static void SetName(int index, std::string name);
    // Mask of the named layers; unknown names are ignored.
    static uint32_t MaskOf(std::initializer_list<std::string_view> names);
    static void ResetToDefaults();
};

} // namespace platform
