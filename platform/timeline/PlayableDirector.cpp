/*
 * Plays a timeline asset on scene objects. EnsureLoaded fetches the asset by address when first
 * needed and hands its tracks to the playback base. Bind then finds the object for a track,
 * EvaluateTracks applies clips and keys to the bound objects at a given time, and ReleaseTrack
 * ends a track's hold on its object. Bind must come before the other two, since they use the
 * object it stored and the active state it recorded.
 */
#include "platform/timeline/PlayableDirector.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/timeline/ITimelineAnimatable.h"

namespace platform {
namespace {
// Linear between keys, holding the first and last values outside them.
Vec3 Sample(const std::vector<Vec3Key>& keys, double t) {
    // Needs at least one key, as front() is read unchecked; callers test for empty lists. Keys
    // must be in ascending time order.
    if (t <= keys.front().time)
        return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vec3Key &a = keys[i - 1], &b = keys[i];
        if (t < b.time) {
            // With keys of value 0 at 0 s and 10 at 2 s, t = 0.5 gives u = 0.25 and a value of
            // 2.5. Two later keys at the same time make a jump, where the second one wins at that
            // exact time.
            float u = b.time > a.time ? float((t - a.time) / (b.time - a.time)) : 1.f;
            return a.value + (b.value - a.value) * u;
        }
    }
    return keys.back().value;
}

bool Usable(const GameObject* g) {
    return g && !g->IsPendingDestroy();
}
} // namespace

// Stops first, so the old timeline's tracks are released before the address changes. Dropping the
// loaded asset forces a new lookup, and clearing the failed address lets a failure be logged
// again.
void PlayableDirector::SetAssetAddress(std::string address) {
    if (state() != PlayState::Stopped)
        Stop();
    m_asset.address = std::move(address);
    m_loaded.reset();
    m_failedAddress.clear();
}

// Null empties the tracks and the duration; the next EnsureLoaded then goes back to the address.
void PlayableDirector::SetAsset(std::shared_ptr<const TimelineAsset> asset) {
    m_loaded = std::move(asset);
    if (m_loaded)
        SetTracks(m_loaded->tracks, m_loaded->duration, m_loaded->name);
    else
        SetTracks({}, 0, "");
}

// Changes only the list. A track picks up the new target when Bind next resolves it.
void PlayableDirector::SetBinding(std::string_view trackName, GameObject* target) {
    for (TrackBinding& b : m_bindings) {
        if (b.track == trackName) {
            b.target = target;
            return;
        }
    }
    m_bindings.push_back({std::string(trackName), Ref<GameObject>(target)});
}

bool PlayableDirector::EnsureLoaded() {
    if (m_loaded)
        return true;
    if (m_asset.empty())
        return false;
    auto asset = TimelineLibrary::Get(m_asset.address);
    if (!asset) {
        // The lookup is repeated on each call, but a failing address is logged once, so repeated
        // attempts do not flood the log.
        if (m_failedAddress != m_asset.address) {
            Log::Error("timeline", "'{0}': no timeline at address \"{1}\"", gameObject().name(),
                       m_asset.address);
            m_failedAddress = m_asset.address;
        }
        return false;
    }
    SetAsset(std::move(asset));
    return true;
}

bool PlayableDirector::PrepareToPlay() {
    return EnsureLoaded();
}

// A binding set on the component wins over the asset's path, even when its target is null.
// Otherwise an empty path or "." means the director's own object, "/a/b" searches the scene for
// "a/b", and "a/b" is searched from the director's object.
GameObject* PlayableDirector::Resolve(const TimelineTrack& track) {
    for (const TrackBinding& b : m_bindings)
        if (b.track == track.name())
            return b.target.Get();
    const auto& path = track.definition().binding;
    if (!path)
        return nullptr;
    if (path->empty() || *path == ".")
        return &gameObject();
    GameObject* found =
        (*path)[0] == '/' ? Scene::Get().Find(std::string_view(*path).substr(1)) : gameObject().Find(*path);
    if (!found)
        Log::Warn("timeline", "'{0}' ({1}): track '{2}' is bound to \"{3}\", which finds no object",
                  gameObject().name(), assetName(), track.name(), *path);
    return found;
}

void PlayableDirector::Bind(TimelineTrack& track) {
    GameObject* g = Resolve(track);
    track.SetBoundObject(g);
    // Records the active state only once until ReleaseTrack clears the flag. Binding again during
    // playback would otherwise save a state the track itself had set, and Revert would restore the
    // wrong one.
    if (track.kind() == TrackKind::Activation && g && !track.m_recorded) {
        track.m_recorded = true;
        track.m_recordedActive = g->activeSelf();
    }
}

void PlayableDirector::EvaluateTracks(double t) {
    // SetActive can run callbacks that change the epoch. Comparing it before each track keeps an
    // outdated t from being applied to the remaining ones.
    const uint64_t epoch = Epoch();
    for (TimelineTrack* track : OutputTracks()) {
        if (epoch != Epoch())
            return; // an enable callback stopped or moved the director
        if (track->IsMutedInGraph())
            continue;
        GameObject* g = track->BoundObject();
        if (!Usable(g))
            continue;
        const auto& clips = track->Clips();
        switch (track->kind()) {
        case TrackKind::Activation: {
            bool on =
                std::any_of(clips.begin(), clips.end(), [t](const TimelineClip& c) { return c.Contains(t); });
            // Switches only on a change, so a clip spanning many frames does not call SetActive on
            // each of them.
            if (g->activeSelf() != on)
                g->SetActive(on);
            break;
        }
        case TrackKind::Animation: {
            auto* target = g->GetComponent<ITimelineAnimatable>();
            if (!target)
                break;
            // Both searches keep the last match in list order, so where clips overlap the later
            // one in the list sets the pose.
            int inside = -1, ended = -1;
            for (size_t i = 0; i < clips.size(); ++i) {
                if (clips[i].Contains(t))
                    inside = int(i);
                else if (clips[i].end() <= t)
                    ended = int(i);
            }
            if (inside >= 0) {
                const TimelineClip& c = clips[size_t(inside)];
                track->m_lastClip = inside;
                track->m_lastClipEnded = false;
                // A clip starting at 2 s with clipIn 0.5 and speed 2 is posed at 0.5 + (3 - 2) * 2
                // = 2.5 s of its animation when t is 3.
                target->PoseAt(c.animation, c.clipIn + (t - c.start) * c.speed, c.loop);
            } else if (ended >= 0 && (track->m_lastClip != ended || !track->m_lastClipEnded)) {
                // Past a clip: its end pose once, then the skeleton is free again.
                const TimelineClip& c = clips[size_t(ended)];
                // Remembering the clip and that it has ended is what limits the end pose to one
                // call. A seek that skips a clip entirely still gets that pose, because the
                // remembered clip differs.
                track->m_lastClip = ended;
                track->m_lastClipEnded = true;
                target->PoseAt(c.animation, c.clipIn + c.duration * c.speed, c.loop);
            }
            break;
        }
        case TrackKind::Transform: {
            const TrackDefinition& d = track->definition();
            Transform& tr = g->transform();
            if (!d.positionKeys.empty())
                tr.SetLocalPosition(Sample(d.positionKeys, t));
            if (!d.rotationKeys.empty())
                tr.SetLocalEulerAngles(Sample(d.rotationKeys, t));
            if (!d.scaleKeys.empty())
                tr.SetLocalScale(Sample(d.scaleKeys, t));
            break;
        }
        case TrackKind::Signal:
        case TrackKind::Group:
            break;
        }
    }
}

// Forgets the last posed clip, so the next playback can apply an end pose again. Only activation
// tracks with a recorded state go on to touch their object.
void PlayableDirector::ReleaseTrack(TimelineTrack& track) {
    track.m_lastClip = -1;
    track.m_lastClipEnded = false;
    if (track.kind() != TrackKind::Activation || !track.m_recorded)
        return;
    // Cleared before SetActive and even if the object is gone, so the next Bind records a fresh
    // state.
    track.m_recorded = false;
    GameObject* g = track.BoundObject();
    if (!Usable(g))
        return;
    switch (track.postPlayback()) {
    case PostPlaybackState::Revert:
        g->SetActive(track.m_recordedActive);
        break;
    case PostPlaybackState::Active:
        g->SetActive(true);
        break;
    case PostPlaybackState::Inactive:
        g->SetActive(false);
        break;
    case PostPlaybackState::LeaveAsIs:
        break;
    }
}

// A track with no binding at all sends its markers to the director's own object. One whose binding
// finds nothing gets null instead, so its markers do not reach an object they were not meant for.
GameObject* PlayableDirector::MarkerReceiver(TimelineTrack& track) {
    bool bound = track.definition().binding.has_value() ||
                 std::any_of(m_bindings.begin(), m_bindings.end(),
                             [&](const TrackBinding& b) { return b.track == track.name(); });
    GameObject* g = bound ? track.BoundObject() : &gameObject();
    return Usable(g) ? g : nullptr;
}

void PlayableDirector::Tick(float dt) {
    Advance(dt);
}

// Runs on every enable, not just the first, so switching the object off and on calls Play again.
void PlayableDirector::OnEnable() {
    if (playOnAwake)
        Play();
}

void PlayableDirector::OnDisable() {
    // Going away with its object: nothing to restore, nobody to tell.
    if (gameObject().IsPendingDestroy())
        StopQuietly();
    else
        Stop();
}

void PlayableDirector::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("asset", m_asset);
    v.Field("playOnAwake", playOnAwake);
    // The wrap mode sits behind accessors, so the visitor works on a local copy. Writing it back
    // afterwards is what makes a value loaded by the visitor take effect.
    DirectorWrapMode w = wrapMode();
    v.Field("wrapMode", w);
    SetWrapMode(w);
    v.Field("bindings", m_bindings);
}

void PlayableDirector::Reflect(TypeBuilder<PlayableDirector>& t) {
    t.Method("Play", &PlayableDirector::Play);
    t.Method("Pause", &PlayableDirector::Pause);
    t.Method("Resume", &PlayableDirector::Resume);
    t.Method("Stop", &PlayableDirector::Stop);
}

} // namespace platform
