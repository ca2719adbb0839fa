#pragma once
// After-images behind a moving skeleton (boss dashes, the hero's charge): while active it freezes a copy of
// the drawn pose every spawnInterval seconds; each copy fades from the ghost colour's alpha to 0 over
// fadeTime and is then recycled. Turning it off stops spawning at once; existing ghosts finish fading.
#include "platform/anim/SkeletonDrawList.h"

#include <deque>
#include <functional>
#include <vector>

namespace platform {

class Skeleton;

struct Ghost {
    std::vector<DrawPolygon> polygons; // the frozen pose, world space, colours as drawn at the time
    float age = 0;                     // seconds since it was taken
};

class SkeletonGhost {
public:
    // Seconds between copies; intervals shorter than a frame give one copy per update.
    float spawnInterval = 0.1f;
    float fadeTime = 0.5f; // seconds a copy lives
    // Multiplies each copy's colours; its alpha is the starting opacity.
    Color color{1, 1, 1, 0.6f};
    int maxCount = 10; // the oldest copy is recycled to make room

    void SetActive(bool on);
    bool IsActive() const { return m_active; }

    // Ages copies by dt (seconds, the skeleton's own scaled time) and, while active, takes a new one when the
    // interval has passed; the first is taken on the first update after activation. Call after the skeleton's
    // world transform is up to date. `place` maps a copy's corners from the skeleton's space into the space
    // the copies are kept in (the world, so after-images stay where they were taken while the owner moves
    // on).
    void Update(float dt, const Skeleton& skeleton, const std::function<Vec2(Vec2)>& place = {});

    // Oldest first.
    const std::deque<Ghost>& Ghosts() const { return m_ghosts; }
    // Opacity factor of a copy: color.a falling linearly to 0 at fadeTime.
    float Alpha(const Ghost& ghost) const;
    // The copies as polygons to draw behind the skeleton, oldest first, faded.
    void AppendDrawList(std::vector<DrawPolygon>& out) const;
    // Copies taken since construction.
    int SpawnCount() const { return m_spawnCount; }
    void Clear() { m_ghosts.clear(); }

private:
    bool m_active = false;
    float m_sinceSpawn = 0;
    bool m_spawnNow = false;
    int m_spawnCount = 0;
    std::deque<Ghost> m_ghosts;
};

} // namespace platform
