#pragma once
// Collects coloured (optionally textured) triangles for one DrawMesh call: corners are given in an object's
// local space and placed by its transform, so scale, rotation and mirroring all apply.
#include <span>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"

namespace platform {

class MeshBuilder {
public:
    MeshBuilder() = default;
    // Corners are multiplied by `toWorld` as they are added.
    explicit MeshBuilder(const Mat34& toWorld) : m_toWorld(toWorld), m_transformed(true) {}

    // An axis-aligned rectangle of local space from `lo` to `hi`; u runs left to right, v from the top of the
    // image (vTop) to the bottom (vBottom), as the renderer's texture coordinates do.
    void AddRect(Vec2 lo, Vec2 hi, Color color, float u0 = 0, float u1 = 1, float vBottom = 1,
                 float vTop = 0);
    // Four corners in order (either winding), whole texture.
    void AddQuad(const Vec2 (&corners)[4], Color color);
    // A convex fan or any triangle list over `points` (indices into them, three per triangle).
    void AddTriangles(std::span<const Vec2> points, std::span<const int> triangles, Color color);
    // One vertex; returns its index for AddTriangle.
    int Vertex(Vec2 local, Color color, Vec2 uv = {});
    void AddTriangle(int a, int b, int c) { m_indices.insert(m_indices.end(), {a, b, c}); }

    bool Empty() const { return m_indices.empty(); }
    const std::vector<MeshVertex>& Vertices() const { return m_vertices; }
    const std::vector<int>& Indices() const { return m_indices; }
    // Sends everything collected in one call and empties the builder.
    void Draw(Renderer& renderer, DrawSpace space, TextureId texture = 0);
    void Clear();

private:
    Vec2 Place(Vec2 p) const { return m_transformed ? m_toWorld.MultiplyPoint(Vec3(p)).xy() : p; }
    Mat34 m_toWorld;
    bool m_transformed = false;
    std::vector<MeshVertex> m_vertices;
    std::vector<int> m_indices;
};

// The world-space bounding rectangle of points (zero size at the origin for none).
Rect BoundsOf(std::span<const Vec2> points);
Rect BoundsOf(std::span<const LinePoint> points);

} // namespace platform
