#pragma once
// After-images of a skeleton (boss dashes, the hero's charge): frozen copies of the drawn pose left in the
// world where they were taken, fading out behind the skeleton. Turning it off stops new copies at once while
// the existing ones finish fading. Runs on the skeleton's clock.
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonGhost.h"
#include "platform/render/Drawable.h"

namespace platform {

class SkeletonGhostRenderer : public Drawable {
public:
    // Null: the SkeletonAnimation on this object or its nearest parent.
    Ref<SkeletonAnimation> skeletonAnimation;
    bool ghostingEnabled = false; // spawning at creation
    float spawnInterval = 0.1f;   // seconds; shorter than a frame gives one copy per frame
    float fadeTime = 0.5f;        // seconds a copy lives
    Color ghostColor{1, 1, 1, 0.6f};
    int maxGhosts = 10;
    // Takes the skeleton's sorting layer and draws one order below it.
    bool behindSkeleton = true;

    void SetGhosting(bool on);
    bool IsGhosting() const { return m_ghost.IsActive(); }
    const SkeletonGhost& Ghosts() const { return m_ghost; }
    void ClearGhosts() { m_ghost.Clear(); }

    // Ages and spawns copies; the animation system calls it after the skeletons advance.
    void Step(float dt);
    SkeletonAnimation* Skeleton() const;

    void Awake() override;
    void Draw(Renderer& renderer) override;
    Rect Bounds() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    SkeletonGhost m_ghost;
};

} // namespace platform
