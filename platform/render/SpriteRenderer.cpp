/*
 * Draws a picture as a textured mesh placed around its pivot: stretched, repeated or cut into nine
 * slices. Draw asks ArtAssets for a raster matching the size on screen, then records a PNG's size
 * in metres in m_textureSize, which DrawnSize and Bounds read. Before the first Draw, and for
 * vector art, those two use the size field instead. Simple and Tiled fills are split by
 * RepeatSpans once per axis, and each pair of spans becomes one rectangle.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ArtAssets.h"
#include "platform/render/MeshBuilder.h"
#include "platform/template/FieldVisitor.h"

EMBER_ENUM_NAMES(platform::SpriteDrawMode, {"Simple", 0}, {"Sliced", 1}, {"Tiled", 2})

namespace platform {
namespace {
// A fill never splits into more pieces than this per axis (a huge size over a tiny tile).
constexpr size_t MAX_SPANS = 512;

float Wrap01(float v) {
    if (!std::isfinite(v))
        return 0;
    // fmod keeps the sign, so -0.25 stays -0.25 and needs the added 1 to become 0.75.
    float w = std::fmod(v, 1.0f);
    return w < 0 ? w + 1 : w;
}
} // namespace

void SpriteRenderer::VisitFields(FieldVisitor& v) {
    Drawable::VisitFields(v);
    v.Field("sprite", sprite);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
    v.Field("drawMode", drawMode);
    v.Field("size", size);
    v.Field("pixelsPerUnit", pixelsPerUnit);
    v.Field("pivot", pivot);
    v.Field("border", border);
    v.Field("textureOffset", textureOffset);
}

std::vector<SpriteRenderer::Span> SpriteRenderer::RepeatSpans(float start, float length, float tile,
                                                              float offset) {
    std::vector<Span> out;
    if (!(length > 0))
        return out;
    // Without a usable tile length the whole stretch counts as one repeat, which also avoids
    // dividing by zero below.
    if (!(tile > 0))
        tile = length;
    const float end = start + length;
    float x = start;
    float t = Wrap01(offset);
    // With start -1, length 2, tile 1 and offset 0.25 the pieces are -1 to -0.25 (t 0.25 to 1),
    // -0.25 to 0.75 (t 0 to 1) and 0.75 to 1 (t 0 to 0.25).
    while (x < end && out.size() < MAX_SPANS) {
        const float x1 = std::min(end, x + (1 - t) * tile);
        const float t1 = t + (x1 - x) / tile;
        out.push_back({x, x1, t, std::min(t1, 1.0f)});
        // A step too small to change x in float would otherwise repeat until the cap.
        if (!(x1 > x))
            break;
        x = x1;
        // Rounding can leave t1 just under 1; snapping it to 0 avoids a sliver piece before the
        // next repeat.
        t = t1 >= 1 - 1e-6f ? 0 : t1;
    }
    return out;
}

Vec2 SpriteRenderer::DrawnSize() const {
    if (drawMode == SpriteDrawMode::Simple && m_textureSize.x > 0 && m_textureSize.y > 0)
        return m_textureSize;
    return size;
}

Rect SpriteRenderer::Bounds() const {
    const Vec2 s = DrawnSize();
    const Vec2 lo{-pivot.x * s.x, -pivot.y * s.y};
    const Vec2 hi = lo + s;
    const Mat34 m = transform().localToWorldMatrix();
    // Rotation can make any corner the outermost one, so all four are transformed before the box
    // is taken.
    Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    for (Vec2& c : corners)
        c = m.MultiplyPoint(Vec3(c)).xy();
    return BoundsOf(corners);
}

void SpriteRenderer::Draw(Renderer& r) {
    // Pictures are vector art: every mode draws them at `size`, Tiled repeats them at their own size in
    // pixelsPerUnit. A PNG in Simple mode keeps its own size.
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    const PixelSize natural = ArtAssets::NaturalSize(sprite);
    const bool vector = natural.width > 0 && natural.height > 0;
    const Vec3 scale = transform().lossyScale();
    const float toPixels = screenSpace ? 1.0f : r.PixelsPerMetre();
    // A tiled fill needs a raster for one tile only, not for the whole area.
    Vec2 cover = drawMode == SpriteDrawMode::Tiled && vector
                     ? Vec2{float(natural.width) / ppu, float(natural.height) / ppu}
                     : size;
    // Mirrored objects have negative scale, but a raster size must be positive. A width of 2 at
    // scale 1.5 and 64 pixels per metre asks for 192 pixels.
    cover = {cover.x * std::abs(scale.x) * toPixels, cover.y * std::abs(scale.y) * toPixels};
    const Picture picture = ArtAssets::Get(r, sprite, cover);
    const TextureId texture = picture.texture;
    Vec2 texSize;
    if (texture != 0) {
        const PixelSize px = vector ? natural : picture.natural;
        texSize = {float(px.width) / ppu, float(px.height) / ppu};
    }
    // Must be set before DrawnSize is called, which reads it; zero makes vector art use the size
    // field.
    m_textureSize = vector ? Vec2{} : texSize;
    const Vec2 s = DrawnSize();
    if (!(std::abs(s.x) > 0) || !(std::abs(s.y) > 0))
        return;

    // Local geometry around the pivot; flips mirror about it.
    Mat34 m = transform().localToWorldMatrix();
    const Mat34 flip = Mat34::TRS({}, Quat{}, {flipX ? -1.f : 1.f, flipY ? -1.f : 1.f, 1});
    MeshBuilder mesh(m * flip);
    const Vec2 lo{-pivot.x * s.x, -pivot.y * s.y};
    const Vec2 hi = lo + s;
    const DrawSpace space = screenSpace ? DrawSpace::Screen : DrawSpace::World;

    if (texture == 0) {
        mesh.AddRect(lo, hi, color);
        mesh.Draw(r, space);
        return;
    }
    switch (drawMode) {
    case SpriteDrawMode::Simple:
    case SpriteDrawMode::Tiled: {
        // In Simple mode the tile is the full drawn size, so the picture appears once, and a
        // scroll offset splits it in two at the wrap.
        const Vec2 tile = drawMode == SpriteDrawMode::Tiled ? texSize : s;
        // v counts from the image's top row, t from the sprite's bottom edge.
        for (const Span& sy : RepeatSpans(lo.y, s.y, tile.y, textureOffset.y))
            for (const Span& sx : RepeatSpans(lo.x, s.x, tile.x, textureOffset.x))
                mesh.AddRect({sx.from, sy.from}, {sx.to, sy.to}, color, sx.t0, sx.t1, 1 - sy.t0, 1 - sy.t1);
        break;
    }
    case SpriteDrawMode::Sliced: {
        float bl = border.left / ppu, br = border.right / ppu, bb = border.bottom / ppu,
              bt = border.top / ppu;
        // Borders wider than the drawn size shrink together.
        if (bl + br > s.x && bl + br > 0) {
            // Two borders of 1 metre on a width of 1 give k = 0.5, so each becomes 0.5 and the
            // middle column vanishes.
            const float k = s.x / (bl + br);
            bl *= k;
            br *= k;
        }
        if (bb + bt > s.y && bb + bt > 0) {
            const float k = s.y / (bb + bt);
            bb *= k;
            bt *= k;
        }
        const float xs[4] = {lo.x, lo.x + bl, hi.x - br, hi.x};
        const float ys[4] = {lo.y, lo.y + bb, hi.y - bt, hi.y};
        // Texture edges use the unshrunk borders, so a shrunk corner still shows its whole
        // picture, squeezed.
        const float us[4] = {0, texSize.x > 0 ? border.left / ppu / texSize.x : 0,
                             texSize.x > 0 ? 1 - border.right / ppu / texSize.x : 1, 1};
        const float vs[4] = {1, texSize.y > 0 ? 1 - border.bottom / ppu / texSize.y : 1,
                             texSize.y > 0 ? border.top / ppu / texSize.y : 0, 0};
        // Cells without width or height, such as those of a zero border, add no geometry.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    mesh.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, color, us[i], us[i + 1], vs[j],
                                 vs[j + 1]);
        break;
    }
    }
    mesh.Draw(r, space, texture);
}

} // namespace platform
