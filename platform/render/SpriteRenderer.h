#pragma once
// A sprite drawn at its object: props, HP bars (a sliced bar resized each hit), chains and spike strips
// (tiled), conveyor belts and wind (a scrolling texture offset). A sprite name without a PNG draws as a
// rectangle of the renderer's colour, sized like the sprite would be.
#include "platform/render/SpriteBorder.h"
#include <string>

#include "platform/render/Drawable.h"

namespace platform {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

// Fixed edges of a sliced sprite, in texture pixels.
class SpriteRenderer : public Drawable {
public:
    std::string sprite; // picture address: content/art/<address>.svg
    bool flipX = false, flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // Drawn width and height in metres (a PNG in Simple mode draws at its own size, pixels / pixelsPerUnit).
    Vec2 size{1, 1};
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f}; // 0..1 across the sprite, from its lower-left corner
    SpriteBorder border;
    // Main texture offset in whole textures (0.5 = half a texture), wrapped; Simple and Tiled scroll by it.
    Vec2 textureOffset;

    void Draw(Renderer& renderer) override;
    Rect Bounds() const override;
    void VisitFields(FieldVisitor& v) override;

    // The size drawn in metres (the PNG's own size in Simple mode once it has been drawn).
    Vec2 DrawnSize() const;

    // One axis of a repeated (tiled or scrolled) fill: a piece from `from` to `to` (local metres) showing the
    // texture from `t0` to `t1` (0..1 of one repeat, starting at the left or bottom edge).
    struct Span {
        float from, to, t0, t1;
    };
    // Splits [start, start + length] at every repeat edge of tiles `tile` long, shifted by `offset` repeats.
    static std::vector<Span> RepeatSpans(float start, float length, float tile, float offset);

private:
    Vec2 m_textureSize; // metres of the PNG at pixelsPerUnit; zero until drawn with one
};

} // namespace platform
