#pragma once
// A polyline through 2..n points (lightning bolts, path displays of moving platforms), its width and colour
// running from the start values at the first point to the end values at the last, by length along the line.
#include <vector>

#include "platform/render/Drawable.h"
#include "platform/render/Renderer.h"

namespace platform {

class LineRenderer : public Drawable {
public:
    std::vector<Vec3> positions;
    // World positions, or positions in this object's space (moved, turned and scaled with it).
    bool useWorldSpace = true;
    float startWidth = 0.1f, endWidth = 0.1f; // metres
    Color startColor = Color::White(), endColor = Color::White();
    bool loop = false; // joins the last point back to the first

    int positionCount() const { return int(positions.size()); }
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (GetPosition gives the zero vector).
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }

    // The points as drawn: world positions with their width and colour (the renderer colour multiplied in).
    std::vector<LinePoint> DrawnPoints() const;

    void Draw(Renderer& renderer) override;
    Rect Bounds() const override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace platform
