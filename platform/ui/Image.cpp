/*
 * Draws a sprite or plain colour as a textured mesh in screen space. DrawGraphic resolves the
 * sprite address to a texture for the rectangle's on-screen size, records the picture's natural
 * size, then hands over to the plain, sliced or filled path. Each path builds its vertices in
 * local space through MeshBuilder, which converts them to pixels and submits them in one call. The
 * recorded natural size is shared state: aspect fitting, slicing and SetNativeSize rely on it, so
 * they depend on an earlier successful resolve.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

EMBER_ENUM_NAMES(platform::ImageType, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2})
EMBER_ENUM_NAMES(platform::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2})

namespace platform {
namespace {

constexpr float DEG = 3.14159265358979f / 180.f;

Picture DefaultSpriteResolver(Renderer& r, std::string_view address, Vec2 pixels) {
    return ArtAssets::Get(r, address, pixels);
}

Image::SpriteResolver& Resolver() {
    // Created on first use, so a resolver can be set during static initialisation of another
    // source file. The one instance serves every Image.
    static Image::SpriteResolver resolver = DefaultSpriteResolver;
    return resolver;
}

// Collects screen vertices of local points, with texture coordinates from the full drawn rectangle.
struct MeshBuilder {
    const UiDrawContext& ctx;
    Mat34 toWorld;
    Rect uvRect; // local rectangle the texture spans
    Color color;
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;

    int Add(Vec2 local) {
        Vec2 s = ctx.ToScreen(toWorld.MultiplyPoint({local.x, local.y, 0}));
        // Texture v runs downwards while local y runs upwards, hence the 1 - ...: the bottom edge
        // gets v = 1 and the top edge v = 0. A rectangle without extent gets 0 instead of a
        // division by zero.
        Vec2 uv{uvRect.width != 0 ? (local.x - uvRect.x) / uvRect.width : 0,
                uvRect.height != 0 ? 1 - (local.y - uvRect.y) / uvRect.height : 0};
        vertices.push_back({s, color, uv});
        return int(vertices.size()) - 1;
    }
    // For vertices whose texture position is not proportional to their place in the rectangle, as
    // in the sliced grid.
    int AddUv(Vec2 local, Vec2 uv) {
        Vec2 s = ctx.ToScreen(toWorld.MultiplyPoint({local.x, local.y, 0}));
        vertices.push_back({s, color, uv});
        return int(vertices.size()) - 1;
    }
    // Two triangles sharing the diagonal a-c, so the four corners must be given in order around
    // the outline.
    void Quad(int a, int b, int c, int d) { indices.insert(indices.end(), {a, b, c, a, c, d}); }
    // From the top-left corner on screen, clockwise: SDL's software renderer turns such a quad into a
    // plain copy, while a quad starting at another corner takes its flipped-copy path, which can read past
    // the texture.
    void QuadRect(const Rect& r) {
        Quad(Add({r.x, r.yMax()}), Add({r.xMax(), r.yMax()}), Add({r.xMax(), r.y}), Add({r.x, r.y}));
    }
    void Flush(TextureId texture) {
        if (!indices.empty())
            ctx.renderer.DrawMesh(DrawSpace::Screen, vertices, indices, texture);
    }
};

// Where a ray from the rectangle's centre at `degrees` leaves it.
Vec2 BoundaryPoint(const Rect& r, float degrees) {
    Vec2 c = r.center();
    float hw = r.width / 2, hh = r.height / 2;
    float dx = std::cos(degrees * DEG), dy = std::sin(degrees * DEG);
    // The ray meets a vertical edge after tx and a horizontal one after ty; the nearer is the
    // exit. On a 200 x 100 rectangle at 45 degrees, tx is about 141 and ty about 71, so it leaves
    // through the top, 50 right of centre. The huge value rules out edges the ray runs parallel
    // to.
    float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    // fmod keeps the sign of its input, so -90 has to be lifted to 270.
    return a < 0 ? a + 360.f : a;
}

} // namespace

void Image::SetSpriteResolver(SpriteResolver resolver) {
    // An empty function restores the default, so the stored resolver can be called without a
    // check.
    Resolver() = resolver ? std::move(resolver) : SpriteResolver(DefaultSpriteResolver);
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    // Without a known natural size the rectangle is left as it is, not collapsed to zero.
    if (!rt || NativeSize().x <= 0 || NativeSize().y <= 0)
        return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, NativeSize().x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, NativeSize().y);
}

Rect Image::DrawnRect() const {
    auto* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (!preserveAspect || m_nativeSize.x <= 0 || m_nativeSize.y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float ratio = m_nativeSize.x / m_nativeSize.y;
    Vec2 c = r.center();
    // A rectangle wider than the picture keeps its height and loses width: a square picture in 200
    // x 100 is drawn 100 x 100, centred. Otherwise the width is kept and the height follows from
    // the ratio.
    if (r.width / r.height > ratio) {
        float w = r.height * ratio;
        return {c.x - w / 2, r.y, w, r.height};
    }
    float h = r.width / ratio;
    return {r.x, c.y - h / 2, r.width, h};
}

void Image::DrawGraphic(UiDrawContext& ctx) {
    if (!rectTransform())
        return;
    Color c = FinalColor(ctx.alpha);
    // An invisible image returns before its sprite is resolved, so its natural size is not updated
    // either.
    if (c.a <= 0)
        return;
    TextureId texture = 0;
    if (!sprite.empty()) {
        const Rect r = rectTransform()->rect();
        const Mat34 m = transform().localToWorldMatrix();
        // Two opposite corners are projected to find the size in pixels, so canvas scale and
        // transform scale both affect the size requested.
        const Vec2 a = ctx.ToScreen(m.MultiplyPoint({r.x, r.y, 0}));
        const Vec2 b = ctx.ToScreen(m.MultiplyPoint({r.xMax(), r.yMax(), 0}));
        const Picture picture = Resolver()(ctx.renderer, sprite.address, {b.x - a.x, b.y - a.y});
        texture = picture.texture;
        // If no texture comes back, the last known natural size stays in place.
        if (texture)
            m_nativeSize = {float(picture.natural.width), float(picture.natural.height)};
    }
    switch (type) {
    case ImageType::Simple:
        DrawQuads(ctx, texture, c);
        break;
    case ImageType::Sliced:
        // Without a texture or borders there is nothing to keep unscaled, so one quad is enough.
        // That path honours preserveAspect, while the sliced one fills the whole rectangle.
        if (texture && !border.IsZero())
            DrawSliced(ctx, texture, c);
        else
            DrawQuads(ctx, texture, c);
        break;
    case ImageType::Filled:
        DrawFilled(ctx, texture, c);
        break;
    }
}

void Image::DrawQuads(UiDrawContext& ctx, TextureId texture, Color c) {
    Rect r = DrawnRect();
    if (r.width <= 0 || r.height <= 0)
        return;
    MeshBuilder mb{ctx, transform().localToWorldMatrix(), r, c, {}, {}};
    mb.QuadRect(r);
    mb.Flush(texture);
}

void Image::DrawSliced(UiDrawContext& ctx, TextureId texture, Color c) {
    auto* rt = rectTransform();
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0)
        return;
    // Borders are in the picture's own pixels, whatever size it was rasterised at.
    const PixelSize ts{int(m_nativeSize.x), int(m_nativeSize.y)};
    if (ts.width <= 0 || ts.height <= 0)
        return;
    float k = pixelsPerUnitMultiplier;
    float bl = border.left * k, br = border.right * k, bb = border.bottom * k, bt = border.top * k;
    // Borders wider than the rectangle shrink together so the corners meet.
    if (bl + br > r.width && bl + br > 0) {
        // Both sides shrink by one factor, which keeps their proportion: borders of 40 and 40 in a
        // width of 60 become 30 and 30, leaving no middle column.
        float f = r.width / (bl + br);
        bl *= f;
        br *= f;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        float f = r.height / (bb + bt);
        bb *= f;
        bt *= f;
    }
    const std::array<float, 4> xs{r.x, r.x + bl, r.xMax() - br, r.xMax()};
    const std::array<float, 4> ys{r.y, r.y + bb, r.yMax() - bt, r.yMax()};
    // Texture cuts come from the unscaled borders: 16 pixels of a 64-pixel picture is u = 0.25,
    // whatever the multiplier or the shrinking above did to the drawn width.
    const std::array<float, 4> us{0, border.left / float(ts.width), 1 - border.right / float(ts.width), 1};
    const std::array<float, 4> vs{1, 1 - border.bottom / float(ts.height), border.top / float(ts.height), 0};
    MeshBuilder mb{ctx, transform().localToWorldMatrix(), r, c, {}, {}};
    // Sixteen vertices are shared by up to nine cells, with row 0 at the bottom.
    int grid[4][4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            grid[j][i] = mb.AddUv({xs[size_t(i)], ys[size_t(j)]}, {us[size_t(i)], vs[size_t(j)]});
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Cells squeezed to nothing, such as those of a missing border, add no triangles.
            if (xs[size_t(i + 1)] - xs[size_t(i)] <= 0 || ys[size_t(j + 1)] - ys[size_t(j)] <= 0)
                continue;
            mb.Quad(grid[j][i], grid[j + 1][i], grid[j + 1][i + 1], grid[j][i + 1]);
        }
    mb.Flush(texture);
}

void Image::DrawFilled(UiDrawContext& ctx, TextureId texture, Color c) {
    float amount = std::clamp(fillAmount, 0.f, 1.f);
    Rect r = DrawnRect();
    if (amount <= 0 || r.width <= 0 || r.height <= 0)
        return;
    // The builder gets the full rectangle as its texture span, so a partial fill crops the picture
    // instead of squeezing it. A quarter of a 200-wide bar is 50 wide and shows u from 0 to 0.25.
    MeshBuilder mb{ctx, transform().localToWorldMatrix(), r, c, {}, {}};
    switch (fillMethod) {
    case FillMethod::Horizontal: {
        float w = r.width * amount;
        mb.QuadRect(fillOrigin == 1 ? Rect{r.xMax() - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height});
        break;
    }
    case FillMethod::Vertical: {
        float h = r.height * amount;
        mb.QuadRect(fillOrigin == 1 ? Rect{r.x, r.yMax() - h, r.width, h} : Rect{r.x, r.y, r.width, h});
        break;
    }
    case FillMethod::Radial360: {
        if (amount >= 1) {
            mb.QuadRect(r);
            break;
        }
        static constexpr float START[4] = {-90, 0, 90, 180}; // bottom, right, top, left
        float start = START[std::clamp(fillOrigin, 0, 3)];
        float sweep = 360.f * amount;
        float dir = fillClockwise ? -1.f : 1.f;
        // Angle from the centre to the upper-right corner, about 26.6 degrees for 200 x 100; the
        // other three follow by symmetry.
        float cornerAngle = std::atan2(r.height, r.width) / DEG;
        float corners[4] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
        std::vector<float> offsets{0};
        for (float ca : corners) {
            // Distance from the start to the corner, measured in the fill direction. Corners
            // inside the sweep need their own vertex, or the fan's straight edge would cut them
            // off. Clockwise from the top with amount 0.25, only the upper-right corner qualifies,
            // at about 63.4 of 90 degrees.
            float off = Wrap360(fillClockwise ? start - ca : ca - start);
            if (off > 0 && off < sweep)
                offsets.push_back(off);
        }
        // Corners are not found in sweep order, and the fan joins neighbouring offsets. The
        // sweep's end exceeds every collected offset, so it can be appended after sorting.
        std::sort(offsets.begin(), offsets.end());
        offsets.push_back(sweep);
        int centre = mb.Add(r.center());
        int prev = -1;
        for (float off : offsets) {
            int idx = mb.Add(BoundaryPoint(r, start + dir * off));
            // The first boundary point only opens the fan; each later one closes a triangle with
            // the centre and its predecessor.
            if (prev >= 0)
                mb.indices.insert(mb.indices.end(), {centre, prev, idx});
            prev = idx;
        }
        break;
    }
    }
    mb.Flush(texture);
}

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("sprite", sprite);
    v.Field("type", type);
    v.Field("fillMethod", fillMethod);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillClockwise", fillClockwise);
    v.Field("fillAmount", fillAmount);
    v.Field("preserveAspect", preserveAspect);
    v.Field("border", border);
    v.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

} // namespace platform
