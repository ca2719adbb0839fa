/*
 * Keeps a queue of frozen draw lists and fades them by age. Update ages the queue, drops expired
 * copies and then adds at most one new copy at the back; AppendDrawList hands out faded duplicates
 * and leaves the stored ones unchanged. All copies age by the same dt, so the front is the oldest
 * and expiry needs to look only there.
 */
#include "platform/anim/SkeletonGhost.h"

#include "platform/anim/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
// Frame times summed in float drift; an interval counts as passed within this margin (seconds).
constexpr float INTERVAL_SLACK = 1e-5f;
} // namespace

void SkeletonGhost::SetActive(bool on) {
    // Only a change from off to on arms the immediate copy, so repeated calls with true do not
    // spawn extra ones.
    if (on && !m_active)
        m_spawnNow = true;
    m_active = on;
}

float SkeletonGhost::Alpha(const Ghost& ghost) const {
    if (!(fadeTime > 0))
        return 0;
    return color.a * std::clamp(1.0f - ghost.age / fadeTime, 0.0f, 1.0f);
}

void SkeletonGhost::Update(float dt, const Skeleton& skeleton, const std::function<Vec2(Vec2)>& place) {
    if (!(dt > 0))
        dt = 0;
    for (Ghost& g : m_ghosts)
        g.age += dt;
    while (!m_ghosts.empty() && m_ghosts.front().age >= fadeTime)
        m_ghosts.pop_front();
    if (!m_active)
        return;
    m_sinceSpawn += dt;
    // At an interval of 0.1, an elapsed 0.25 passes once and leaves 0.05 to carry over.
    if (!m_spawnNow && m_sinceSpawn + INTERVAL_SLACK < spawnInterval)
        return;
    m_spawnNow = false;
    // At most one copy per update; keep the remainder so the cadence does not drift.
    m_sinceSpawn =
        spawnInterval > 0 && m_sinceSpawn >= spawnInterval ? std::fmod(m_sinceSpawn, spawnInterval) : 0;
    // A remainder within the slack of a full interval, such as 0.099999 of 0.1, would trigger a
    // second copy on the next update.
    if (m_sinceSpawn + INTERVAL_SLACK >= spawnInterval)
        m_sinceSpawn = 0;
    if (maxCount <= 0)
        return;
    Ghost g;
    // Qualified because the member of the same name hides the free function.
    platform::AppendDrawList(skeleton, g.polygons);
    for (DrawPolygon& p : g.polygons) {
        if (place)
            for (Vec2& v : p.vertices)
                v = place(v);
        // The tint is baked in here, but alpha is applied on reading, so a later change of color
        // alters only the opacity of existing copies.
        p.color.r *= color.r;
        p.color.g *= color.g;
        p.color.b *= color.b;
    }
    m_ghosts.push_back(std::move(g));
    ++m_spawnCount;
    while (int(m_ghosts.size()) > maxCount)
        m_ghosts.pop_front();
}

void SkeletonGhost::AppendDrawList(std::vector<DrawPolygon>& out) const {
    for (const Ghost& g : m_ghosts) {
        const float alpha = Alpha(g);
        if (alpha <= 0)
            continue;
        for (const DrawPolygon& p : g.polygons) {
            DrawPolygon copy = p;
            copy.color.a *= alpha;
            out.push_back(std::move(copy));
        }
    }
}

} // namespace platform
