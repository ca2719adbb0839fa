/*
 * Builds attachments as outlines in bone space plus the triangle indices that draw them. The
 * factories copy the authored values, then expand the shape: boxes and pictures share one
 * rectangle routine, circles become regular polygons, and polygons are wound counter-clockwise
 * before they are triangulated. Convex shapes use a plain fan, while free polygons go through ear
 * clipping, whose corner tests depend on that winding.
 */
#include "platform/anim/Attachment.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {
// Joins corner 0 to each following edge: a count of 4 gives 0,1,2 and 0,2,3. Counts below 3 give
// an empty list. The result covers the shape exactly only when the outline is convex.
std::vector<uint16_t> Fan(size_t count) {
    std::vector<uint16_t> out;
    for (size_t i = 1; i + 1 < count; ++i) {
        out.push_back(0);
        out.push_back(uint16_t(i));
        out.push_back(uint16_t(i + 1));
    }
    return out;
}

// Twice the signed area of triangle o, a, b: positive when b lies to the left of the direction
// from o to a, zero when the three are in line. For (0,0), (1,0), (0,1) it is 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a counter-clockwise triangle. Points on an edge or corner count as inside, so an outline
// point that merely touches a candidate ear still blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
} // namespace

// Shoelace sum over each edge, including the closing one from the last corner to the first. The
// unit square taken counter-clockwise sums to 2 and returns 1; reversed it returns -1. An empty
// outline returns 0.
float SignedArea(const std::vector<Vec2>& outline) {
    float area = 0;
    for (size_t i = 0, n = outline.size(); i < n; ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

std::vector<uint16_t> Triangulate(const std::vector<Vec2>& outline) {
    const size_t n = outline.size();
    if (n < 3)
        return {};
    // Holds indices into the original outline, so the triangles stay valid for the full vertex
    // list while corners are removed here. Each pass cuts one corner, so a successful run on n
    // corners gives n - 2 triangles: 5 corners give 3.
    std::vector<uint16_t> remaining(n);
    for (size_t i = 0; i < n; ++i)
        remaining[i] = uint16_t(i);
    std::vector<uint16_t> out;
    while (remaining.size() > 3) {
        bool clipped = false;
        const size_t m = remaining.size();
        for (size_t i = 0; i < m; ++i) {
            uint16_t ia = remaining[(i + m - 1) % m], ib = remaining[i], ic = remaining[(i + 1) % m];
            Vec2 a = outline[ia], b = outline[ib], c = outline[ic];
            if (Cross(a, b, c) <= 0)
                continue; // reflex or flat corner: not an ear
            bool blocked = false;
            for (uint16_t k : remaining) {
                if (k == ia || k == ib || k == ic)
                    continue;
                if (InTriangle(outline[k], a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked)
                continue;
            out.insert(out.end(), {ia, ib, ic});
            remaining.erase(remaining.begin() + long(i));
            clipped = true;
            // The erase shifts the list and makes m stale, so the scan restarts from the first
            // remaining corner.
            break;
        }
        // A full scan without an ear would repeat forever. The fan covers all n corners and
        // replaces the triangles already cut, rather than adding to them.
        if (!clipped)
            return Fan(n); // self-intersecting or degenerate: draw something rather than nothing
    }
    out.insert(out.end(), {remaining[0], remaining[1], remaining[2]});
    return out;
}

namespace {
// A width x height rectangle whose point `pivot` (0..1 from its lower-left corner) sits at `offset`, turned
// by `rotation` degrees about it: corners counter-clockwise from the lower-left, with their texture
// coordinates.
void PlaceRectangle(Attachment& a, float width, float height, Vec2 offset, Vec2 pivot, float rotation) {
    a.width = width;
    a.height = height;
    a.offset = offset;
    a.pivot = pivot;
    a.rotation = rotation;
    float rad = rotation * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 t : corners) {
        // Measured from the pivot, so the rotation below leaves the pivot at the offset. For a 4 x
        // 2 box with a centred pivot, the lower-right corner is (2, -1); turned by 90 degrees it
        // lands at offset + (1, 2).
        const Vec2 p{(t.x - pivot.x) * width, (t.y - pivot.y) * height};
        a.vertices.push_back({offset.x + p.x * c - p.y * s, offset.y + p.x * s + p.y * c});
        // Corners count upwards but v counts downwards, so the lower-left corner gets (0, 1).
        a.uvs.push_back({t.x, 1 - t.y});
    }
    a.triangles = Fan(4);
}
} // namespace

Attachment Attachment::MakeBox(std::string name, float width, float height, Vec2 offset, float rotation,
                               Color color) {
    Attachment a;
    a.name = std::move(name);
    a.type = AttachmentType::Box;
    a.color = color;
    PlaceRectangle(a, width, height, offset, {0.5f, 0.5f}, rotation);
    return a;
}

Attachment Attachment::MakePicture(std::string name, std::string picture, float width, float height,
                                   Vec2 offset, Vec2 pivot, float rotation, Color color) {
    Attachment a;
    a.name = std::move(name);
    a.type = AttachmentType::Picture;
    a.picture = std::move(picture);
    a.color = color;
    PlaceRectangle(a, width, height, offset, pivot, rotation);
    return a;
}

Attachment Attachment::MakeCircle(std::string name, float radius, Vec2 offset, Color color) {
    Attachment a;
    a.name = std::move(name);
    a.type = AttachmentType::Circle;
    a.color = color;
    a.radius = radius;
    a.offset = offset;
    // Starts at angle 0 and stops one step short of the full turn, so the first corner is not
    // repeated. With 20 segments the step is 18 degrees and the fan has 18 triangles.
    for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
        float t = 2 * std::numbers::pi_v<float> * float(i) / float(CIRCLE_SEGMENTS);
        a.vertices.push_back({offset.x + radius * std::cos(t), offset.y + radius * std::sin(t)});
    }
    a.triangles = Fan(a.vertices.size());
    return a;
}

Attachment Attachment::MakePolygon(std::string name, AttachmentType type, std::vector<Vec2> outline,
                                   Color color) {
    Attachment a;
    a.name = std::move(name);
    a.type = type;
    a.color = color;
    // Must come before Triangulate, which rejects every convex corner of a clockwise outline as
    // reflex. An outline with zero area keeps its order.
    if (SignedArea(outline) < 0)
        std::reverse(outline.begin(), outline.end());
    a.vertices = std::move(outline);
    if (type != AttachmentType::BoundingBox)
        a.triangles = Triangulate(a.vertices);
    return a;
}

} // namespace platform
