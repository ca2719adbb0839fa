/*
 * Keeps floats and colours by name in two separate maps, so one name can hold a value of each
 * kind. The maps compare string_view with their keys directly, so lookups build no string.
 */
#include "platform/render/MaterialPropertyBlock.h"

namespace platform {

// Searches first so that a std::string is made only for a new name.
void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    auto it = m_floats.find(name);
    if (it != m_floats.end())
        it->second = value;
    else
        m_floats.emplace(std::string(name), value);
}

void MaterialPropertyBlock::SetColor(std::string_view name, Color value) {
    auto it = m_colors.find(name);
    if (it != m_colors.end())
        it->second = value;
    else
        m_colors.emplace(std::string(name), value);
}

float MaterialPropertyBlock::GetFloat(std::string_view name, float fallback) const {
    auto it = m_floats.find(name);
    return it != m_floats.end() ? it->second : fallback;
}

Color MaterialPropertyBlock::GetColor(std::string_view name, Color fallback) const {
    auto it = m_colors.find(name);
    return it != m_colors.end() ? it->second : fallback;
}

void MaterialPropertyBlock::Clear() {
    m_floats.clear();
    m_colors.clear();
}

} // namespace platform
