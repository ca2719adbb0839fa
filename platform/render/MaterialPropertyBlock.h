#pragma once
// Material values set on one renderer only (the hit flash's fill colour and phase, a texture offset), so a
// look shared by many renderers is never changed for all of them. Values are kept by property name.
#include <map>
#include <string>
#include <string_view>

#include "platform/math/Vector.h"

namespace platform {

// Property names the skeleton drawing reads: rgb = lerp(rgb, fill colour, fill phase), alpha kept.
inline constexpr std::string_view FILL_COLOR_PROPERTY = "_FillColor";
inline constexpr std::string_view FILL_PHASE_PROPERTY = "_FillPhase";

class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, Color value);
    // `fallback` when the block holds no value of that name.
    float GetFloat(std::string_view name, float fallback = 0) const;
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    bool HasFloat(std::string_view name) const { return m_floats.find(name) != m_floats.end(); }
    bool HasColor(std::string_view name) const { return m_colors.find(name) != m_colors.end(); }
    bool IsEmpty() const { return m_floats.empty() && m_colors.empty(); }
    void Clear();

private:
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, Color, std::less<>> m_colors;
};

} // namespace platform
