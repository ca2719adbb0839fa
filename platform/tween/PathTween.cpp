#include "platform/tween/PathTween.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {
// The arc-length table samples each curved segment this many times per unit of resolution: at 10 the speed
// stays within about 1% on sharp zig-zags (a plain 10 samples lets it swing by 20%).
constexpr int SAMPLES_PER_RESOLUTION_STEP = 8;
} // namespace

PathTween::PathTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                     std::vector<Vec3> waypoints, float duration, PathType type, int resolution)
    : PropertyTween(duration, DEFAULT_EASE), m_getter(std::move(getter)), m_setter(std::move(setter)),
      m_waypoints(std::move(waypoints)), m_type(type), m_resolution(std::max(1, resolution)) {}

void PathTween::Capture() {
    const Vec3 start = m_getter ? m_getter() : Vec3{};
    m_points.clear();
    m_points.push_back(start);
    for (const Vec3& w : m_waypoints)
        m_points.push_back(m_relative ? start + w : w);
    m_samplesPerSegment = m_type == PathType::CatmullRom ? m_resolution * SAMPLES_PER_RESOLUTION_STEP : 1;
    m_lengths.assign(1, 0.f);
    const size_t segments = m_points.size() - 1;
    for (size_t s = 0; s < segments; ++s) {
        Vec3 previous = m_points[s];
        for (int j = 1; j <= m_samplesPerSegment; ++j) {
            const Vec3 p = Evaluate(s, static_cast<float>(j) / static_cast<float>(m_samplesPerSegment));
            m_lengths.push_back(m_lengths.back() + Vec3::Distance(previous, p));
            previous = p;
        }
    }
    m_waypoint = -1;
}

Vec3 PathTween::Evaluate(size_t segment, float t) const {
    const Vec3& p1 = m_points[segment];
    const Vec3& p2 = m_points[segment + 1];
    if (t <= 0)
        return p1;
    if (t >= 1)
        return p2;
    if (m_type == PathType::Linear)
        return p1 + (p2 - p1) * t;
    // Uniform Catmull-Rom; the missing outer control points mirror the neighbours across the ends.
    const Vec3 p0 = segment > 0 ? m_points[segment - 1] : p1 * 2 - p2;
    const Vec3 p3 = segment + 2 < m_points.size() ? m_points[segment + 2] : p2 * 2 - p1;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

Vec3 PathTween::PointAtDistance(float distance) const {
    if (m_points.size() < 2)
        return m_points.empty() ? Vec3{} : m_points.front();
    if (distance <= 0)
        return m_points.front();
    if (distance >= m_lengths.back())
        return m_points.back();
    // The sample interval holding the distance, then the curve parameter inside it.
    const auto it = std::upper_bound(m_lengths.begin(), m_lengths.end(), distance);
    const size_t i = static_cast<size_t>(it - m_lengths.begin()) - 1;
    const float span = m_lengths[i + 1] - m_lengths[i];
    const float f = span > 0 ? (distance - m_lengths[i]) / span : 0;
    const size_t segment = i / static_cast<size_t>(m_samplesPerSegment);
    const float t = (static_cast<float>(i % static_cast<size_t>(m_samplesPerSegment)) + f) /
                    static_cast<float>(m_samplesPerSegment);
    return Evaluate(segment, t);
}

void PathTween::Apply(int64_t increments, float eased, float, bool callbacks) {
    const float length = Length();
    const float distance = std::clamp(eased, 0.f, 1.f) * length;
    Vec3 p = eased >= 1 ? m_points.back() : PointAtDistance(distance);
    if (increments != 0)
        p += (m_points.back() - m_points.front()) * static_cast<float>(increments);
    if (m_setter)
        m_setter(p);

    // The last point whose distance has been reached (the end counts once the end is reached).
    int reached = 0;
    if (eased >= 1) {
        reached = static_cast<int>(m_points.size()) - 1;
    } else {
        const size_t perSegment = static_cast<size_t>(m_samplesPerSegment);
        for (size_t w = 1; w + 1 < m_points.size() && m_lengths[w * perSegment] <= distance; ++w)
            reached = static_cast<int>(w);
    }
    // Every point passed fires, in the order of travel.
    const int step = reached > m_waypoint ? 1 : -1;
    const uint64_t epoch = ChainEpoch();
    while (m_waypoint != reached) {
        m_waypoint += step;
        if (!callbacks || !onWaypointChange)
            continue;
        std::function<void(int)> call = onWaypointChange;
        call(m_waypoint);
        if (Aborted(epoch))
            return;
    }
}

void PathTween::WrapToStart(int64_t) {
    m_waypoint = -1;
}

void PathTween::WrapToEnd(int64_t) {
    m_waypoint = static_cast<int>(m_points.size());
}

} // namespace platform
