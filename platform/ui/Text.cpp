/*
 * Measures and draws text labels through the renderer. A TextMeasureScope names the renderer that
 * Measure asks, and the results go into a shared cache that answers when no scope is alive, with
 * an estimate as the last resort. DrawGraphic asks the context's renderer directly at the final
 * pixel size and bypasses that cache. The cache and the current renderer are statics without
 * locking, so measuring has to stay on one thread.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/template/FieldVisitor.h"
#include "platform/ui/RectTransform.h"

EMBER_ENUM_NAMES(platform::HorizontalWrapMode, {"Wrap", 0}, {"Overflow", 1})

namespace platform {
namespace {
Renderer*& MeasuringRenderer() {
    static Renderer* r = nullptr;
    return r;
}

// Sizes the renderer measured, reused outside drawing so layout gives the same result before the frame's
// updates as while drawing. Keyed by size, wrap width and text.
constexpr size_t MEASURE_CACHE_LIMIT = 4096;
std::unordered_map<std::string, Vec2>& MeasureCache() {
    static std::unordered_map<std::string, Vec2> cache;
    return cache;
}
// The text goes last, so a '|' inside it cannot be confused with the separators before it.
std::string MeasureKey(std::string_view s, float size, float maxWidth) {
    return std::to_string(size) + "|" + std::to_string(maxWidth) + "|" + std::string(s);
}
} // namespace

void Text::ClearMeasureCache() {
    MeasureCache().clear();
}

// Keeps the renderer that was in force, so scopes can nest; they must end in the reverse order of
// their creation.
TextMeasureScope::TextMeasureScope(Renderer& renderer) : m_previous(MeasuringRenderer()) {
    MeasuringRenderer() = &renderer;
}
TextMeasureScope::~TextMeasureScope() {
    MeasuringRenderer() = m_previous;
}

Vec2 Text::Measure(std::string_view s, float size, float maxWidth) {
    if (s.empty() || size <= 0)
        return {0, 0};
    auto& cache = MeasureCache();
    std::string key = MeasureKey(s, size, maxWidth);
    if (Renderer* r = MeasuringRenderer()) {
        Vec2 measured = r->MeasureText(DrawSpace::Screen, s, size, maxWidth);
        // At the limit the whole cache is dropped instead of single entries, which bounds its
        // growth when labels keep changing, as counters do.
        if (cache.size() >= MEASURE_CACHE_LIMIT)
            cache.clear();
        cache[key] = measured;
        return measured;
    }
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    // The estimate skips UTF-8 continuation bytes, so a multi-byte character counts once. Ten
    // characters at size 20 are 110 wide and 24 high; with a maxWidth of 50 they take 1 + int(2.2)
    // = 3 lines, so 50 wide and 72 high.
    int lines = 1, longest = 0, current = 0;
    for (unsigned char c : s) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((c & 0xC0) != 0x80) {
            longest = std::max(longest, ++current);
        }
    }
    float width = 0.55f * size * float(longest);
    if (maxWidth > 0 && width > maxWidth) {
        lines += int(width / maxWidth);
        width = maxWidth;
    }
    return {width, 1.2f * size * float(lines)};
}

Vec2 Text::PreferredSize() const {
    Vec2 unwrapped = Measure(text, fontSize);
    auto* rt = rectTransform();
    if (horizontalOverflow == HorizontalWrapMode::Wrap && rt && rt->size().x > 0)
        return {unwrapped.x, Measure(text, fontSize, rt->size().x).y};
    return unwrapped;
}

void Text::DrawGraphic(UiDrawContext& ctx) {
    auto* rt = rectTransform();
    if (!rt || text.empty() || fontSize <= 0)
        return;
    Color c = FinalColor(ctx.alpha);
    if (c.a <= 0)
        return;
    Vec2 corners[4];
    ScreenCorners(ctx, rt->rect(), corners);
    // Text is placed in the upright bounds of the four corners, so a rotated element uses its
    // enclosing box.
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (auto& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Pixels per reference unit along the element's x axis: the canvas scale and any element scale.
    float scale = (LocalToScreen(ctx, {1, 0}) - LocalToScreen(ctx, {0, 0})).Magnitude();
    float pixels = fontSize * scale;
    if (pixels < 1)
        return;
    // Zero stands for no wrapping, so the floor of 1 keeps a collapsed rectangle from turning
    // wrapping off.
    float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1.f, x1 - x0) : 0.f;
    Vec2 box = ctx.renderer.MeasureText(DrawSpace::Screen, text, pixels, wrap);
    Vec2 f = AnchorFractions(alignment);
    TextAlign align = f.x < 0.25f ? TextAlign::Left : f.x > 0.75f ? TextAlign::Right : TextAlign::Center;
    float x = x0 + (x1 - x0) * f.x;
    // Here x is the point that align refers to, while y is the middle of the text box. With y0 =
    // 100, y1 = 200 and a box 40 high, f.y = 0 gives 120 and f.y = 0.5 gives 100 + 20 + 30 = 150.
    float y = y0 + box.y / 2 + (y1 - y0 - box.y) * f.y;
    ctx.renderer.DrawText(DrawSpace::Screen, text, {x, y}, pixels, c, align, wrap);
}

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("text", text);
    v.Field("font", font);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment);
    v.Field("horizontalOverflow", horizontalOverflow);
}

} // namespace platform
