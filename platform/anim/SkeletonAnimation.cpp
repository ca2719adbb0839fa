/*
 * Runs a skeleton as a scene component: it builds the Skeleton and its AnimationState from data,
 * advances them, and draws the result. Initialize creates both together, and most calls do nothing
 * or return an empty result while they are missing. In a frame, Advance updates the tracks,
 * applies their pose, lets a timeline pose from the same frame override it, and then computes
 * world transforms between two events. Drawing and bounds both start from WorldDrawList, which
 * copies colour and fill onto the skeleton first. Listeners may destroy the component or rebuild
 * its state, so the steps after a callback check for that.
 */
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/ArtAssets.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/SkeletonAssets.h"
#include "platform/log/Log.h"
#include "platform/render/MeshBuilder.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace platform {
namespace {
// CurrentAnimationName returns a reference, so its empty answer needs storage that outlives the
// call.
const std::string EMPTY;
} // namespace

void SkeletonAnimation::VisitFields(FieldVisitor& v) {
    Drawable::VisitFields(v);
    v.Field("skeletonDataAsset", skeletonDataAsset);
    v.Field("initialSkinName", initialSkinName);
    v.Field("initialSkins", initialSkins);
    v.Field("animationName", animationName);
    v.Field("loop", loop);
    v.Field("timeScale", timeScale);
    v.Field("useUnscaledTime", useUnscaledTime);
    v.Field("initialFlipX", initialFlipX);
    v.Field("initialFlipY", initialFlipY);
    v.Field("defaultMix", defaultMix);
}

// Does not overwrite, so a skeleton already built through SetSkeletonData before Awake is kept.
void SkeletonAnimation::Awake() {
    Initialize(false);
}

// Data given here takes precedence over the asset address in later Initialize calls. Passing null
// drops the override, and the asset is loaded again.
void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    m_data = std::move(data);
    m_dataOverride = m_data != nullptr;
    Initialize(true);
}

// Builds the skeleton and state from scratch, or returns true at once when a skeleton exists and
// overwrite is false. False means there is no data, or that a listener removed the component or
// its state while the first animation was being started.
bool SkeletonAnimation::Initialize(bool overwrite) {
    if (m_skeleton && !overwrite)
        return true;
    if (!m_dataOverride) {
        m_data = SkeletonAssets::Load(skeletonDataAsset.address);
        // No name yet (a component built by code gets its fields after creation) is not worth a line.
        if (!m_data && !skeletonDataAsset.address.empty()) {
            Log::Once("anim:component-data:" + skeletonDataAsset.address, LogLevel::Warn, "anim",
                      "SkeletonAnimation on '{0}' has no skeleton data '{1}'; it draws nothing",
                      gameObject().name(), skeletonDataAsset.address);
        }
    }
    // A listener of the old state may be running this very call: the old state notices it is gone.
    m_state.reset();
    m_skeleton.reset();
    // A remembered timeline animation belongs to the earlier data, so it must not be applied to
    // the new skeleton, even within the same frame.
    m_timelineFrame = -1;
    m_timelineAnimation = nullptr;
    if (!m_data)
        return false;

    m_skeleton = std::make_unique<Skeleton>(m_data);
    m_state = std::make_unique<AnimationState>(m_data);
    // Set before the first SetAnimation, so the new state has its mix time before any track
    // starts.
    m_state->MixData().defaultMix = defaultMix;
    if (initialFlipX)
        m_skeleton->scaleX = -1;
    if (initialFlipY)
        m_skeleton->scaleY = -1;
    // A list of skins takes precedence over the single name. "default" needs no call because
    // attachment lookup falls back to that skin anyway.
    if (!initialSkins.empty())
        m_skeleton->SetSkin(m_data->ComposeSkin("initial-skin", initialSkins));
    else if (!initialSkinName.empty() && initialSkinName != "default")
        m_skeleton->SetSkin(initialSkinName);
    m_skeleton->SetSlotsToSetupPose();

    // Forwards the state's callbacks to this component's own events. It is attached before the
    // first animation is set, so events raised while that animation starts also reach subscribers.
    AnimationStateListener l;
    l.onStart = [this](TrackEntry& e) { onStart.Raise(e); };
    l.onInterrupt = [this](TrackEntry& e) { onInterrupt.Raise(e); };
    l.onEnd = [this](TrackEntry& e) { onEnd.Raise(e); };
    l.onComplete = [this](TrackEntry& e) { onComplete.Raise(e); };
    l.onDispose = [this](TrackEntry& e) { onDispose.Raise(e); };
    l.onEvent = [this](TrackEntry& e, const AnimationEvent& ev) { onEvent.Raise(e, ev); };
    m_state->AddListener(std::move(l));

    // Setting the animation can run listeners that destroy this component, so the Ref is tested
    // before any member is read again.
    Ref<SkeletonAnimation> self(this);
    if (!animationName.empty())
        m_state->SetAnimation(0, animationName, loop);
    if (!self || !m_state)
        return false;
    // Posed at once, so bounds, followers and the first picture are right before the first update.
    m_state->Apply(*m_skeleton);
    m_skeleton->UpdateWorldTransform();
    return true;
}

// ---- Tracks ----

TrackEntryHandle SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loopIt) {
    // Without a state the handle is empty, which callers can test. The other track methods below
    // treat a missing state the same way.
    return m_state ? m_state->SetAnimation(track, name, loopIt) : TrackEntryHandle{};
}
TrackEntryHandle SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loopIt, float delay) {
    return m_state ? m_state->AddAnimation(track, name, loopIt, delay) : TrackEntryHandle{};
}
TrackEntryHandle SkeletonAnimation::SetEmptyAnimation(int track, float mixDuration) {
    return m_state ? m_state->SetEmptyAnimation(track, mixDuration) : TrackEntryHandle{};
}
TrackEntryHandle SkeletonAnimation::AddEmptyAnimation(int track, float mixDuration, float delay) {
    return m_state ? m_state->AddEmptyAnimation(track, mixDuration, delay) : TrackEntryHandle{};
}
void SkeletonAnimation::ClearTrack(int track) {
    if (m_state)
        m_state->ClearTrack(track);
}
void SkeletonAnimation::ClearTracks() {
    if (m_state)
        m_state->ClearTracks();
}
TrackEntryHandle SkeletonAnimation::GetCurrent(int track) const {
    return m_state ? m_state->GetCurrent(track) : TrackEntryHandle{};
}
const std::string& SkeletonAnimation::CurrentAnimationName(int track) const {
    return m_state ? m_state->CurrentAnimationName(track) : EMPTY;
}
bool SkeletonAnimation::HasAnimation(std::string_view name) const {
    return m_data && m_data->FindAnimation(name) != nullptr;
}
// An unknown animation counts as 0 long and is logged once per skeleton and name; missing data
// gives 0 without a log line.
float SkeletonAnimation::AnimationDuration(std::string_view name) const {
    if (!m_data)
        return 0;
    if (const Animation* a = m_data->FindAnimation(name))
        return a->duration;
    Log::Once("anim:" + m_data->name + ":animation:" + std::string(name), LogLevel::Warn, "anim",
              "skeleton '{0}' has no animation '{1}'", m_data->name, name);
    return 0;
}

// Plays without looping, so the entry's completion marks the end of the effect, and then destroys
// the whole GameObject, not just this component.
bool SkeletonAnimation::PlayOnceThenDestroy(std::string_view name, int track) {
    TrackEntryHandle e = SetAnimation(track, name, false);
    if (!e) {
        Log::Warn("anim", "'{0}' cannot play '{1}'; the effect is removed at once", gameObject().name(),
                  name);
        // With no entry there would be no completion callback, and the object would stay in the
        // scene.
        Destroy(&gameObject());
        return false;
    }
    // The callback captures a Ref, not this, because the object may be destroyed by something else
    // before the animation completes.
    Ref<GameObject> owner(&gameObject());
    e->onComplete = [owner](TrackEntry&) {
        if (owner)
            Destroy(owner.Get());
    };
    return true;
}

// ---- Skins ----

void SkeletonAnimation::RefreshAfterSkinChange() {
    if (!m_skeleton)
        return;
    // The order matters: setup attachments and colours come first, resolved in the new skin, then
    // the tracks put their current values back on top. An attachment set by hand through the
    // skeleton is replaced by the setup one unless a track sets it.
    m_skeleton->SetSlotsToSetupPose();
    m_state->Apply(*m_skeleton);
    m_skeleton->UpdateWorldTransform();
}

// An unknown skin returns false before the refresh, so the current skin and pose stay as they are.
bool SkeletonAnimation::SetSkin(std::string_view skinName) {
    if (!m_skeleton || !m_skeleton->SetSkin(skinName))
        return false;
    RefreshAfterSkinChange();
    return true;
}

void SkeletonAnimation::SetSkin(std::shared_ptr<const Skin> skin) {
    if (!m_skeleton)
        return;
    m_skeleton->SetSkin(std::move(skin));
    RefreshAfterSkinChange();
}

// Returns the composed skin so the caller can keep it and pass it to SetSkin later without
// composing it again. Null when there is no data.
std::shared_ptr<const Skin> SkeletonAnimation::SetMixSkin(std::string composedName,
                                                          const std::vector<std::string>& skinNames) {
    if (!m_data)
        return nullptr;
    std::shared_ptr<const Skin> skin = m_data->ComposeSkin(std::move(composedName), skinNames);
    SetSkin(skin);
    return skin;
}

// ---- Look ----

void SkeletonAnimation::SetFill(Color fillColor, float fillPhase) {
    // The property block is the source for the fill; SyncLook copies it to the skeleton when a
    // draw list is built.
    PropertyBlock().SetColor(FILL_COLOR_PROPERTY, fillColor);
    PropertyBlock().SetFloat(FILL_PHASE_PROPERTY, fillPhase);
}
Color SkeletonAnimation::FillColor() const {
    return PropertyBlock().GetColor(FILL_COLOR_PROPERTY, Color::White());
}
float SkeletonAnimation::FillPhase() const {
    return PropertyBlock().GetFloat(FILL_PHASE_PROPERTY, 0);
}

// Overwrites the skeleton's own colour and fill, so values written directly to those fields are
// lost at the next draw or bounds query. Change the component's colour or call SetFill instead.
void SkeletonAnimation::SyncLook() const {
    if (!m_skeleton)
        return;
    m_skeleton->color = color;
    m_skeleton->fillColor = FillColor();
    m_skeleton->fillPhase = FillPhase();
}

// ---- Placement ----

Vec2 SkeletonAnimation::SkeletonToWorld(Vec2 p) const {
    return SkeletonToWorldMatrix().MultiplyPoint(Vec3(p)).xy();
}

Vec2 SkeletonAnimation::WorldToSkeleton(Vec2 p) const {
    // The object's own z is supplied so that the 2D point lies in the object's plane before it is
    // transformed back.
    return transform().worldToLocalMatrix().MultiplyPoint(Vec3(p, transform().position().z)).xy();
}

// Falls back to the object's position when there is no skeleton or no such bone, so a caller
// cannot tell that case from the result alone.
Vec2 SkeletonAnimation::BoneWorldPosition(std::string_view boneName) const {
    const Bone* bone = m_skeleton ? m_skeleton->FindBone(boneName) : nullptr;
    return bone ? SkeletonToWorld(bone->WorldPosition()) : transform().position().xy();
}

std::vector<DrawPolygon> SkeletonAnimation::WorldDrawList() const {
    std::vector<DrawPolygon> out;
    if (!m_skeleton)
        return out;
    // Must come before AppendDrawList, which reads the skeleton and would otherwise see the
    // previous colour and fill.
    SyncLook();
    AppendDrawList(*m_skeleton, out);
    const Mat34 m = SkeletonToWorldMatrix();
    // The polygons arrive in skeleton space, and their vertices are moved to world space in place.
    for (DrawPolygon& p : out)
        for (Vec2& v : p.vertices)
            v = m.MultiplyPoint(Vec3(v)).xy();
    return out;
}

// Draws in list order, gathering plain shapes in one mesh and sending it whenever a picture
// interrupts them. Polygons without an attachment are skipped.
void DrawSkeletonPolygons(Renderer& r, DrawSpace space, const std::vector<DrawPolygon>& polygons) {
    // Shapes batch together; a picture needs its own texture, so the shapes before it are sent first to
    // keep the slots' draw order.
    MeshBuilder mesh;
    for (const DrawPolygon& p : polygons) {
        if (!p.attachment)
            continue;
        const Attachment& a = *p.attachment;
        Picture picture;
        // A picture needs exactly four corners with four matching texture coordinates; otherwise,
        // or when no picture is available, the polygon is drawn as a flat coloured shape.
        if (a.type == AttachmentType::Picture && p.vertices.size() == 4 && a.uvs.size() == 4) {
            const Vec2 o = r.ToScreen(space, p.vertices[0]);
            // Width and height are edge lengths from corner 0 to corners 1 and 3 after conversion
            // to the screen. Using lengths keeps the requested size right for rotated or mirrored
            // pictures.
            const float w = (r.ToScreen(space, p.vertices[1]) - o).Magnitude();
            const float h = (r.ToScreen(space, p.vertices[3]) - o).Magnitude();
            picture = ArtAssets::Get(r, a.picture, {w, h});
        }
        if (picture) {
            // Sends the pending shapes so they stay behind the picture. The indices 0 to 3 below
            // rely on the mesh starting empty after this call.
            mesh.Draw(r, space);
            for (size_t i = 0; i < 4; ++i)
                mesh.Vertex(p.vertices[i], p.color, a.uvs[i]);
            mesh.AddTriangle(0, 1, 2);
            mesh.AddTriangle(0, 2, 3);
            mesh.Draw(r, space, picture.texture);
            continue;
        }
        // Triangle indices count from the polygon's own first vertex, so they are shifted by what
        // the mesh already holds. After a shape with 5 vertices, the triangle 0, 1, 2 becomes 5,
        // 6, 7.
        const int base = int(mesh.Vertices().size());
        for (Vec2 v : p.vertices)
            mesh.Vertex(v, p.color);
        const auto& tris = p.Triangles();
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            mesh.AddTriangle(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
    }
    // Sends the shapes that follow the last picture, or all of them when there was none.
    mesh.Draw(r, space);
}

void SkeletonAnimation::Draw(Renderer& r) {
    if (!m_skeleton)
        return;
    DrawSkeletonPolygons(r, screenSpace ? DrawSpace::Screen : DrawSpace::World, WorldDrawList());
}

// Encloses the polygons as they would be drawn now, building the draw list anew on each call. With
// nothing to draw, the result is an empty rectangle at the object's position.
Rect SkeletonAnimation::Bounds() const {
    std::vector<Vec2> points;
    for (const DrawPolygon& p : WorldDrawList())
        points.insert(points.end(), p.vertices.begin(), p.vertices.end());
    if (points.empty())
        return {transform().position().x, transform().position().y, 0, 0};
    return BoundsOf(points);
}

// ---- Frame ----

void SkeletonAnimation::Advance(float dt) {
    if (!m_state)
        return;
    // Listeners may destroy this component (and its state) while it runs: check before every next step.
    Ref<SkeletonAnimation> self(this);
    // Negative time is treated as zero. The stored delta does not include timeScale, which the
    // state receives separately on the next line.
    m_lastDelta = dt > 0 ? dt : 0;
    // Copied on each call, so a change to the component's field takes effect from the next
    // Advance.
    m_state->timeScale = timeScale;
    m_state->Update(m_lastDelta);
    if (!self || !m_state)
        return;
    m_state->Apply(*m_skeleton);
    // The tracks have still advanced, but a timeline pose set in this frame is applied over
    // theirs; without this step Apply would wipe it out.
    if (PosedByTimeline())
        ApplyTimelinePose();
    // Listeners can adjust local bone values here, since the world transforms are computed right
    // after. They may also destroy or rebuild the component, hence the check that follows.
    onUpdateLocal.Raise(*this);
    if (!self || !m_skeleton)
        return;
    m_skeleton->UpdateWorldTransform();
    // World values are current for these listeners. No member is used after this call, so it needs
    // no check.
    onUpdateComplete.Raise(*this);
}

// ---- Timeline ----

void SkeletonAnimation::PoseAt(const std::string& animation, double time, bool loopIt) {
    if (!m_skeleton)
        return;
    const Animation* a = m_data->FindAnimation(animation);
    if (!a) {
        Log::Once("anim:timeline-animation:" + m_data->name + ":" + animation, LogLevel::Warn, "anim",
                  "a timeline asks '{0}' for animation '{1}', which skeleton '{2}' does not have",
                  gameObject().name(), animation, m_data->name);
        return;
    }
    double t = std::max(time, 0.0);
    // With a duration of 2, time 5 becomes 1 when looping and 2 when not. A looping time of
    // exactly 2 wraps to 0, and an animation without length stays at 0, which also avoids fmod by
    // zero.
    if (a->duration > 0)
        t = loopIt ? std::fmod(t, double(a->duration)) : std::min(t, double(a->duration));
    else
        t = 0;
    m_timelineAnimation = a;
    m_timelineTime = float(t);
    // The frame number lets Advance repeat this pose if it runs later in the same frame. The pose
    // is also applied at once, so it shows even when Advance has already run.
    m_timelineFrame = Time::frameCount();
    ApplyTimelinePose();
    m_skeleton->UpdateWorldTransform();
}

// The override ends by itself when the frame count moves on, so a timeline must call PoseAt every
// frame for which it wants control.
bool SkeletonAnimation::PosedByTimeline() const {
    return m_timelineAnimation && m_timelineFrame == Time::frameCount();
}

void SkeletonAnimation::ApplyTimelinePose() {
    // From the setup pose without attachment changes, as the tracks start: only keyed attachments switch.
    SkeletonPose pose = m_data->SetupPose();
    // A null attachment tells ApplyPose to leave the slot as it is, so slots the animation does
    // not key keep what they show now.
    for (SlotPose& slot : pose.slots)
        slot.attachment = nullptr;
    // Bones and colours the animation does not key end up at their setup values, not at those left
    // by the tracks.
    m_timelineAnimation->Apply(pose, m_data->SetupPose(), m_timelineTime);
    m_skeleton->ApplyPose(pose);
}

} // namespace platform
