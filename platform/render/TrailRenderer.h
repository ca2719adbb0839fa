#pragma once
// A fading ribbon behind a moving object (boulder trail): the object's position is sampled every frame in
// game time, points older than `time` seconds drop off the tail, and width and colour run from the start
// values at the object to the end values at the oldest point.
#include <deque>
#include <vector>

#include "platform/render/Drawable.h"
#include "platform/render/Renderer.h"

namespace platform {

class TrailRenderer : public Drawable {
public:
    bool emitting = true;    // off: no new points, the tail keeps shrinking
    float time = 5;          // seconds of game time a point lives
    float startWidth = 0.2f; // metres at the object
    float endWidth = 0;      // metres at the tail
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f; // metres the object moves before a new point is kept

    // Drops every point; the trail starts again from where the object is.
    void Clear();
    int positionCount() const { return int(m_points.size()); }
    // The points as drawn, tail first, ending at the object's current position.
    std::vector<LinePoint> DrawnPoints() const;

    void OnEnable() override;
    void LateUpdate(float dt) override;
    void Draw(Renderer& renderer) override;
    Rect Bounds() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    struct Point {
        Vec2 position;
        double born; // Time::time() when kept
    };
    void DropOld(double now);
    std::deque<Point> m_points;
};

} // namespace platform
