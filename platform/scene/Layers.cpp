/*
 * Keeps the 32 layer names in one static table, filled with defaults on first use, and turns names
 * into indices or bit masks by linear search.
 */
#include "platform/scene/Layers.h"

namespace platform {
namespace {
std::array<std::string, 32> Defaults() {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "player";
    n[9] = "monster";
    n[10] = "ground";
    n[11] = "wall";
    n[12] = "one-way";
    n[13] = "item";
    n[14] = "weapon";
    n[15] = "bullet";
    n[16] = "trigger";
    n[17] = "boss";
    return n;
}
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> n = Defaults();
    return n;
}
} // namespace

// Unnamed slots are skipped, so an empty name gives -1 instead of matching a gap such as layer 3.
// With duplicate names the lowest index wins.
int Layers::IndexOf(std::string_view name) {
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (!n[size_t(i)].empty() && n[size_t(i)] == name)
            return i;
    return -1;
}

const std::string& Layers::NameOf(int index) {
    static const std::string none;
    return index >= 0 && index < 32 ? Names()[size_t(index)] : none;
}

void Layers::SetName(int index, std::string name) {
    if (index >= 0 && index < 32)
        Names()[size_t(index)] = std::move(name);
}

// "ground" and "wall" sit at 10 and 11, so together they give 0x400 | 0x800 = 0xC00.
uint32_t Layers::MaskOf(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (auto n : names) {
        int i = IndexOf(n);
        if (i >= 0)
            m |= 1u << i;
    }
    return m;
}

void Layers::ResetToDefaults() {
    Names() = Defaults();
}

} // namespace platform
