/*
 * Connects a SkeletonGhost to a drawable scene object. Step pushes the public settings into it,
 * finds the skeleton and passes on its pose with a mapping to world space; Draw and Bounds then
 * work from the stored copies. Changed settings therefore take effect at the next Step.
 */
#include "platform/anim/SkeletonGhostRenderer.h"

#include "platform/render/MeshBuilder.h"

namespace platform {

void SkeletonGhostRenderer::VisitFields(FieldVisitor& v) {
    Drawable::VisitFields(v);
    v.Field("skeletonAnimation", skeletonAnimation);
    v.Field("ghostingEnabled", ghostingEnabled);
    v.Field("spawnInterval", spawnInterval);
    v.Field("fadeTime", fadeTime);
    v.Field("ghostColor", ghostColor);
    v.Field("maxGhosts", maxGhosts);
    v.Field("behindSkeleton", behindSkeleton);
}

void SkeletonGhostRenderer::Awake() {
    m_ghost.SetActive(ghostingEnabled);
}

// Step does not read ghostingEnabled, so after Awake the field has to be changed through this
// method for spawning to follow.
void SkeletonGhostRenderer::SetGhosting(bool on) {
    ghostingEnabled = on;
    m_ghost.SetActive(on);
}

SkeletonAnimation* SkeletonGhostRenderer::Skeleton() const {
    if (SkeletonAnimation* s = skeletonAnimation.Get())
        return s;
    return GetComponentInParent<SkeletonAnimation>();
}

void SkeletonGhostRenderer::Step(float dt) {
    m_ghost.spawnInterval = spawnInterval;
    m_ghost.fadeTime = fadeTime;
    m_ghost.color = ghostColor;
    m_ghost.maxCount = maxGhosts;
    SkeletonAnimation* s = Skeleton();
    const platform::Skeleton* sk = s ? s->GetSkeleton() : nullptr;
    if (!sk) {
        // Nothing to copy: existing copies still fade.
        m_ghost.SetActive(false);
        return;
    }
    // Copied on each step so the ghosts follow a skeleton whose sorting changes; order 5 puts them
    // at 4.
    if (behindSkeleton) {
        sortingLayer = s->sortingLayer;
        sortingOrder = s->sortingOrder - 1;
    }
    // The copy takes the colours the skeleton is drawn with this frame.
    s->SyncLook();
    // The lambda may hold the matrix by reference because Update calls it before returning and
    // does not keep it.
    const Mat34 toWorld = s->SkeletonToWorldMatrix();
    m_ghost.Update(dt, *sk, [&toWorld](Vec2 p) { return toWorld.MultiplyPoint(Vec3(p)).xy(); });
}

void SkeletonGhostRenderer::Draw(Renderer& r) {
    std::vector<DrawPolygon> polygons;
    m_ghost.AppendDrawList(polygons);
    // These polygons are duplicates, so multiplying in this drawable's colour does not build up
    // from frame to frame.
    for (DrawPolygon& p : polygons)
        p.color = p.color * color;
    DrawSkeletonPolygons(r, screenSpace ? DrawSpace::Screen : DrawSpace::World, polygons);
}

Rect SkeletonGhostRenderer::Bounds() const {
    std::vector<Vec2> points;
    // Corners were mapped when each copy was taken, so the object's present transform plays no
    // part.
    for (const Ghost& g : m_ghost.Ghosts())
        for (const DrawPolygon& p : g.polygons)
            points.insert(points.end(), p.vertices.begin(), p.vertices.end());
    return BoundsOf(points);
}

} // namespace platform
