#pragma once
// A text label in the project's font (DejaVu Sans through SDL2_ttf), sized in reference units so it keeps
// its look at any window size.
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"

namespace platform {

enum class HorizontalWrapMode { Wrap, Overflow };

class Text final : public Graphic {
public:
    std::string text;
    // Kept for data: every text uses the project's one font.
    std::string font = "DejaVuSans";
    float fontSize = 36; // reference units
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Wrap breaks lines at the rectangle's width; Overflow lets them run past it.
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

    // Unwrapped width and the height at the current width (wrapped when wrapping), in reference units.
    Vec2 PreferredSize() const;

    void DrawGraphic(UiDrawContext& ctx) override;
    void VisitFields(FieldVisitor& v) override;

    // Text box size in reference units. Measured with the renderer while a canvas draws (layout runs then
    // too) and remembered; outside drawing the remembered size, else an estimate of 0.55 em per character
    // and 1.2 em per line.
    static Vec2 Measure(std::string_view text, float size, float maxWidth = 0);
    static void ClearMeasureCache();
};

// While alive, Text::Measure asks this renderer.
class TextMeasureScope {
public:
    explicit TextMeasureScope(Renderer& renderer);
    ~TextMeasureScope();
    TextMeasureScope(const TextMeasureScope&) = delete;
    TextMeasureScope& operator=(const TextMeasureScope&) = delete;

private:
    Renderer* m_previous;
};

} // namespace platform
