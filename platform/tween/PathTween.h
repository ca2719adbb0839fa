#pragma once
// Motion along waypoints at constant speed. The path starts where the property is when the tween starts (that
// point is not in the list) and runs through every waypoint, straight or on a Catmull-Rom curve; an
// arc-length table spreads the eased progress evenly over the length. Saws, patrols and flying coins use it.
#include "platform/math/Vector.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace platform {

enum class PathType { Linear, CatmullRom };

class PathTween final : public PropertyTween {
public:
    // resolution: fineness of the arc-length table for curves (straight segments are exact).
    PathTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, std::vector<Vec3> waypoints,
              float duration, PathType type, int resolution);

    // The point at `distance` metres along the path (clamped to its ends); valid once started.
    Vec3 PointAtDistance(float distance) const;
    float Length() const { return m_lengths.empty() ? 0 : m_lengths.back(); }

protected:
    void Capture() override;
    void Apply(int64_t increments, float eased, float raw, bool callbacks) override;
    void WrapToStart(int64_t loop) override;
    void WrapToEnd(int64_t loop) override;

private:
    Vec3 Evaluate(size_t segment, float t) const;

    std::function<Vec3()> m_getter;
    std::function<void(Vec3)> m_setter;
    std::vector<Vec3> m_waypoints;
    PathType m_type;
    int m_resolution;
    std::vector<Vec3> m_points;   // start, then the waypoints
    std::vector<float> m_lengths; // cumulative metres at every sample
    int m_samplesPerSegment = 1;
    int m_waypoint = -1; // last point reached
};

} // namespace platform
