/*
 * Gathers vertices, placed in their target space as they arrive, and index triples that refer to
 * them, then passes both to the renderer in one DrawMesh call. Draw leaves the builder empty for
 * reuse, but the transform stays.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>

namespace platform {

int MeshBuilder::Vertex(Vec2 local, Color color, Vec2 uv) {
    m_vertices.push_back({Place(local), color, uv});
    return int(m_vertices.size()) - 1;
}

void MeshBuilder::AddRect(Vec2 lo, Vec2 hi, Color color, float u0, float u1, float vBottom, float vTop) {
    const int a = Vertex(lo, color, {u0, vBottom});
    const int b = Vertex({hi.x, lo.y}, color, {u1, vBottom});
    const int c = Vertex(hi, color, {u1, vTop});
    const int d = Vertex({lo.x, hi.y}, color, {u0, vTop});
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

// Corner 0 gets the bottom-left of the image, then come bottom-right, top-right and top-left; v is
// 1 at the bottom.
void MeshBuilder::AddQuad(const Vec2 (&corners)[4], Color color) {
    const int a = Vertex(corners[0], color, {0, 1});
    const int b = Vertex(corners[1], color, {1, 1});
    const int c = Vertex(corners[2], color, {1, 0});
    const int d = Vertex(corners[3], color, {0, 0});
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void MeshBuilder::AddTriangles(std::span<const Vec2> points, std::span<const int> triangles, Color color) {
    // The given indices count from the start of `points`, so they are shifted past the vertices
    // already held: with 4 present, 0, 1, 2 becomes 4, 5, 6.
    const int base = int(m_vertices.size());
    for (Vec2 p : points)
        Vertex(p, color);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        const int n = int(points.size());
        // Drops only the bad triangle; DrawMesh would refuse the whole mesh for one bad index.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
            continue;
        AddTriangle(base + a, base + b, base + c);
    }
}

void MeshBuilder::Draw(Renderer& renderer, DrawSpace space, TextureId texture) {
    // DrawMesh reads an empty index list as plain vertex triples, so vertices without triangles
    // must not be sent.
    if (!m_indices.empty())
        renderer.DrawMesh(space, m_vertices, m_indices, texture);
    Clear();
}

void MeshBuilder::Clear() {
    m_vertices.clear();
    m_indices.clear();
}

Rect BoundsOf(std::span<const Vec2> points) {
    if (points.empty())
        return {};
    // Starts from the first point, not from zero, so the origin isn't drawn into the box.
    Vec2 lo = points[0], hi = points[0];
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect BoundsOf(std::span<const LinePoint> points) {
    std::vector<Vec2> p;
    p.reserve(points.size());
    for (const LinePoint& l : points)
        p.push_back(l.position);
    return BoundsOf(std::span<const Vec2>(p));
}

} // namespace platform
