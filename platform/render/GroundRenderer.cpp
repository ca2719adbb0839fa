#include "platform/render/GroundRenderer.h"
#include "platform/render/SpriteShape.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Attachment.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/ArtAssets.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
namespace {

// A fill never draws more tiles than this in one frame (a huge box seen from far away).
constexpr int MAX_TILES = 4096;

// Clips a convex polygon to one side of an axis-aligned line: keeps points where sign * (p[axis] - at) <= 0.
void ClipAxis(std::vector<Vec2>& poly, int axis, float at, float sign, std::vector<Vec2>& scratch) {
    scratch.clear();
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % n];
        const float da = sign * ((axis == 0 ? a.x : a.y) - at);
        const float db = sign * ((axis == 0 ? b.x : b.y) - at);
        if (da <= 0)
            scratch.push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0))
            scratch.push_back(a + (b - a) * (da / (da - db)));
    }
    poly.swap(scratch);
}

bool IsConvex(const std::vector<Vec2>& outline) {
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n], c = outline[(i + 2) % n];
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < 0)
            return false;
    }
    return true;
}

} // namespace

void GroundRenderer::VisitFields(FieldVisitor& v) {
    Drawable::VisitFields(v);
    v.Field("fill", fill);
    v.Field("fillTile", fillTile);
    v.Field("top", top);
    v.Field("topHeight", topHeight);
    v.Field("outlineWidth", outlineWidth);
    v.Field("outlineColor", outlineColor);
}

std::vector<std::vector<Vec2>> GroundRenderer::WorldOutlines() const {
    std::vector<std::vector<Vec2>> out;
    const Mat34 m = transform().localToWorldMatrix();
    auto place = [&](std::vector<Vec2> local) {
        for (Vec2& p : local)
            p = m.MultiplyPoint(Vec3(p)).xy();
        if (SignedArea(local) < 0)
            std::reverse(local.begin(), local.end()); // a mirrored object turns its corners round
        out.push_back(std::move(local));
    };
    for (const BoxCollider2D* box : gameObject().GetComponents<BoxCollider2D>()) {
        const Vec2 h = box->size() * 0.5f, o = box->offset();
        place({o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}});
    }
    // A closed sprite shape is ground of its own (one-way ground has edges, not a solid polygon).
    for (const SpriteShapeController* shape : gameObject().GetComponents<SpriteShapeController>())
        if (!shape->isOpenEnded && shape->spline.size() >= 3)
            place(shape->Positions());
    for (const PolygonCollider2D* poly : gameObject().GetComponents<PolygonCollider2D>()) {
        std::vector<Vec2> local = poly->points();
        for (Vec2& p : local)
            p = p + poly->offset();
        if (local.size() >= 3)
            place(std::move(local));
    }
    return out;
}

Rect GroundRenderer::Bounds() const {
    std::vector<Vec2> points;
    for (const auto& outline : WorldOutlines())
        points.insert(points.end(), outline.begin(), outline.end());
    if (points.empty())
        return {transform().position().x, transform().position().y, 0, 0};
    Rect r = BoundsOf(points);
    r.height += topHeight * TOP_ABOVE; // grass stands above the surface
    return r;
}

void GroundRenderer::Draw(Renderer& r) {
    const DrawSpace space = screenSpace ? DrawSpace::Screen : DrawSpace::World;
    const auto outlines = WorldOutlines();
    if (outlines.empty())
        return;
    const Rect visible = r.VisibleWorldRect();
    // A tile is fillTile wide and as high as the picture's proportions make it (square without a picture).
    const float tileW = fillTile > 0 ? fillTile : 1;
    const PixelSize fillSize = ArtAssets::NaturalSize(fill);
    const float tileH = fillSize.width > 0 && fillSize.height > 0
                            ? tileW * float(fillSize.height) / float(fillSize.width)
                            : tileW;
    const Vec2 tilePixels{r.LengthToPixels(space, tileW), r.LengthToPixels(space, tileH)};
    const Picture fillPicture = ArtAssets::Get(r, fill, tilePixels);
    const float overlap = tilePixels.x > 0 ? tileW / tilePixels.x : 0;

    // Fill: each outline cut along the world's tile grid, one textured mesh in all.
    MeshBuilder mesh;
    std::vector<Vec2> piece, scratch;
    int tiles = 0;
    for (const auto& outline : outlines) {
        // A convex outline is cut whole, so cells inside it stay single quads (no inner seams); any
        // other is cut triangle by triangle.
        std::vector<std::vector<Vec2>> convex;
        if (IsConvex(outline)) {
            convex.push_back(outline);
        } else {
            const std::vector<uint16_t> tris = Triangulate(outline);
            for (size_t t = 0; t + 2 < tris.size(); t += 3)
                convex.push_back({outline[tris[t]], outline[tris[t + 1]], outline[tris[t + 2]]});
        }
        for (const auto& shape : convex) {
            if (!fillPicture) {
                std::vector<int> fan;
                for (int k = 1; k + 1 < int(shape.size()); ++k)
                    fan.insert(fan.end(), {0, k, k + 1});
                mesh.AddTriangles(shape, fan, color);
                continue;
            }
            const Rect b = BoundsOf(shape);
            const float x0 = std::max(b.x, visible.x), x1 = std::min(b.xMax(), visible.xMax());
            const float y0 = std::max(b.y, visible.y), y1 = std::min(b.yMax(), visible.yMax());
            if (!(x0 < x1 && y0 < y1) && !screenSpace)
                continue;
            for (int j = int(std::floor(y0 / tileH)); float(j) * tileH < y1 && tiles < MAX_TILES; ++j)
                for (int i = int(std::floor(x0 / tileW)); float(i) * tileW < x1 && tiles < MAX_TILES; ++i) {
                    piece = shape;
                    const float cx = float(i) * tileW, cy = float(j) * tileH;
                    // Cells overlap by a pixel: rasterisers round each quad on its own and would leave
                    // hairline gaps between neighbours.
                    ClipAxis(piece, 0, cx - overlap, -1, scratch);
                    ClipAxis(piece, 0, cx + tileW + overlap, 1, scratch);
                    ClipAxis(piece, 1, cy - overlap, -1, scratch);
                    ClipAxis(piece, 1, cy + tileH + overlap, 1, scratch);
                    if (piece.size() < 3)
                        continue;
                    ++tiles;
                    const int base = int(mesh.Vertices().size());
                    // Clipped corners may stray a rounding error past the cell; SDL refuses such uvs.
                    for (Vec2 p : piece)
                        mesh.Vertex(p, color,
                                    {std::clamp((p.x - cx) / tileW, 0.f, 1.f),
                                     std::clamp(1 - (p.y - cy) / tileH, 0.f, 1.f)});
                    for (int k = 1; k + 1 < int(piece.size()); ++k)
                        mesh.AddTriangle(base, base + k, base + k + 1);
                }
        }
    }
    mesh.Draw(r, space, fillPicture.texture);

    if (outlineWidth > 0)
        for (const auto& outline : outlines)
            r.DrawPolyline(space, outline, outlineColor * Color{1, 1, 1, color.a}, outlineWidth, true);

    // Top: the picture repeated along every upward edge, its surface line on the edge.
    if (top.empty() || !(topHeight > 0))
        return;
    const PixelSize natural = ArtAssets::NaturalSize(top);
    const float length =
        natural.height > 0 ? topHeight * float(natural.width) / float(natural.height) : topHeight;
    const Picture topPicture =
        ArtAssets::Get(r, top, {r.LengthToPixels(space, length), r.LengthToPixels(space, topHeight)});
    if (!topPicture)
        return;
    for (const auto& outline : outlines)
        for (size_t i = 0, n = outline.size(); i < n; ++i) {
            const Vec2 a = outline[i], b = outline[(i + 1) % n];
            const Vec2 d = b - a;
            const float len = d.Magnitude();
            if (!(len > 1e-4f))
                continue;
            const Vec2 dir = d * (1 / len);
            const Vec2 normal{dir.y, -dir.x}; // outward for a counter-clockwise outline
            if (normal.y < FACES_UP)
                continue;
            const Vec2 up = Vec2{0, 1} * (topHeight * TOP_ABOVE),
                       down = Vec2{0, -1} * (topHeight * (1 - TOP_ABOVE));
            // Repeats counted from the world's x origin, so tops of neighbouring pieces join.
            for (const SpriteRenderer::Span& s : SpriteRenderer::RepeatSpans(0, len, length, a.x / length)) {
                const Vec2 p0 = a + dir * s.from, p1 = a + dir * s.to;
                const Vec2 quad[4] = {p0 + down, p1 + down, p1 + up, p0 + up};
                const int base = int(mesh.Vertices().size());
                mesh.Vertex(quad[0], color, {s.t0, 1});
                mesh.Vertex(quad[1], color, {s.t1, 1});
                mesh.Vertex(quad[2], color, {s.t1, 0});
                mesh.Vertex(quad[3], color, {s.t0, 0});
                mesh.AddTriangle(base, base + 1, base + 2);
                mesh.AddTriangle(base, base + 2, base + 3);
            }
        }
    mesh.Draw(r, space, topPicture.texture);
}

} // namespace platform
