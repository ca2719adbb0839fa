#pragma once
// A skeletal character or effect in the world: one Skeleton and its AnimationState, advanced once per frame
// by the animation system (state update, pose, bone overrides, world transform) and drawn as flat coloured
// figures through the object's transform, so a negative x scale mirrors it.
//
// Rules kept:
// - The first animation, skin and flip come from the designer fields when the component is created.
// - An inactive or disabled skeleton is not advanced and raises nothing; listeners may set, add or clear
//   animations, or destroy the object (at once or at the end of the frame), from inside any callback.
// - Tint is the drawable colour (alpha fades the whole figure); the hit flash comes from the property block
//   ("_FillColor", "_FillPhase") so one instance flashes alone.
// - Without skeleton data (a missing or refused file, logged once) every call is a quiet no-op.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonDrawList.h"
#include "platform/event/Event.h"
#include "platform/render/Drawable.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"
#include "platform/timeline/ITimelineAnimatable.h"

namespace platform {

class SkeletonAnimation : public Drawable, public ITimelineAnimatable {
public:
    // Designer fields.
    AssetRef skeletonDataAsset;            // skeleton name: content/skeletons/<name>.json
    std::string initialSkinName;           // "" or "default": the default skin only
    std::vector<std::string> initialSkins; // when given: one skin composed of these, later ones winning
    std::string animationName;             // played on track 0 at creation; "" keeps the setup pose
    bool loop = true;
    float timeScale = 1;          // multiplies every track; 0 freezes pose and events
    bool useUnscaledTime = false; // real time: runs on while the game is paused
    bool initialFlipX = false, initialFlipY = false;
    float defaultMix = 0; // seconds of crossfade between any two animations without a pair mix

    void Awake() override;
    void Draw(Renderer& renderer) override;
    Rect Bounds() const override;
    void VisitFields(FieldVisitor& v) override;

    // Builds the instance from the fields; an existing instance is kept unless `overwrite`. False without
    // data.
    bool Initialize(bool overwrite = false);
    // Uses this data instead of the named asset and rebuilds the instance.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    bool IsValid() const { return m_skeleton != nullptr; }

    Skeleton* GetSkeleton() { return m_skeleton.get(); }
    const Skeleton* GetSkeleton() const { return m_skeleton.get(); }
    AnimationState* State() { return m_state.get(); }
    const AnimationState* State() const { return m_state.get(); }
    const SkeletonData* Data() const { return m_data.get(); }

    // Tracks (passed to the animation state).
    TrackEntryHandle SetAnimation(int track, std::string_view name, bool loop);
    TrackEntryHandle AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
    TrackEntryHandle SetEmptyAnimation(int track, float mixDuration);
    TrackEntryHandle AddEmptyAnimation(int track, float mixDuration, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntryHandle GetCurrent(int track) const;
    // "" when the track plays nothing.
    const std::string& CurrentAnimationName(int track = 0) const;
    bool HasAnimation(std::string_view name) const;
    // Seconds of one pass; 0 (logged once) for a missing animation.
    float AnimationDuration(std::string_view name) const;
    // Plays an animation once and destroys the object when it completes; a missing animation destroys the
    // object at once (so a blocker built around it never stays up). False when it was missing.
    bool PlayOnceThenDestroy(std::string_view name, int track = 0);

    // Skins. Each change puts the slots back to the setup pose and re-applies the running animations at once.
    // A skin of the data by name; a missing name is logged and nothing changes.
    bool SetSkin(std::string_view skinName);
    // A composed skin (null: "default" only).
    void SetSkin(std::shared_ptr<const Skin> skin);
    // A new skin `composedName` holding the named skins in order; missing names are logged and skipped.
    std::shared_ptr<const Skin> SetMixSkin(std::string composedName,
                                           const std::vector<std::string>& skinNames);
    // Re-poses after an outside change to the skeleton's skin (slots to setup pose, state applied once).
    void RefreshAfterSkinChange();

    // Hit flash of this instance: rgb lerped toward the colour by the phase (0..1), alpha kept.
    void SetFill(Color fillColor, float fillPhase);
    Color FillColor() const;
    float FillPhase() const;

    // Skeleton space is the object's local space (the skeleton's own x, y and flip included in it).
    Mat34 SkeletonToWorldMatrix() const { return transform().localToWorldMatrix(); }
    Vec2 SkeletonToWorld(Vec2 skeletonPoint) const;
    Vec2 WorldToSkeleton(Vec2 worldPoint) const;
    // World position of a bone after the last update; the object's position when the bone is missing (logged
    // once).
    Vec2 BoneWorldPosition(std::string_view boneName) const;
    // The polygons Draw sends, in world space with their draw colours.
    std::vector<DrawPolygon> WorldDrawList() const;

    // One frame: tracks advanced by dt seconds (times timeScale), pose applied, onUpdateLocal (bone
    // overrides), world transform, onUpdateComplete. The animation system calls it with the chosen clock.
    void Advance(float dt);
    // The dt of the last Advance (the skeleton's clock before timeScale).
    float LastDeltaTime() const { return m_lastDelta; }

    // A timeline's animation track: in this frame the skeleton shows `animation` at `time` seconds (wrapped
    // when looping, else held at its end) from the setup pose, over whatever its tracks play; the tracks run
    // on underneath and show again in the first frame the timeline does not pose. Posed at once. A missing
    // animation is logged once and changes nothing.
    void PoseAt(const std::string& animation, double time, bool loop) override;
    // True when a timeline posed this skeleton in the current frame.
    bool PosedByTimeline() const;

    // Every entry of every track (after the entry's own callbacks).
    Event<TrackEntry&> onStart, onInterrupt, onEnd, onComplete, onDispose;
    Event<TrackEntry&, const AnimationEvent&> onEvent;
    // After the pose is applied and before world transforms: write bone overrides here.
    Event<SkeletonAnimation&> onUpdateLocal;
    // After world transforms: bone world values are current.
    Event<SkeletonAnimation&> onUpdateComplete;

    // Copies the tint (drawable colour) and the fill (property block) into the skeleton; drawing does it too.
    void SyncLook() const;

private:
    std::shared_ptr<const SkeletonData> m_data;
    std::unique_ptr<Skeleton> m_skeleton;
    std::unique_ptr<AnimationState> m_state;
    bool m_dataOverride = false;
    float m_lastDelta = 0;
    // The timeline's pose of the frame m_timelineFrame (an animation of m_data).
    void ApplyTimelinePose();
    const Animation* m_timelineAnimation = nullptr;
    float m_timelineTime = 0;
    int64_t m_timelineFrame = -1;
};

// Sends skeleton polygons (already in `space`) to the renderer in one mesh.
void DrawSkeletonPolygons(Renderer& renderer, DrawSpace space, const std::vector<DrawPolygon>& polygons);

} // namespace platform
