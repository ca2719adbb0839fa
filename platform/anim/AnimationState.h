#pragma once
// Plays animations on numbered tracks (sparse: the game uses 0, 1 and 10), queues follow-ups, crossfades
// between entries and reports start / interrupt / end / complete / event / dispose to listeners.
//
// Per frame: Update(dt) advances time and raises events, then Apply(skeleton) poses the skeleton; game code
// may override bones before Skeleton::UpdateWorldTransform().
//
// Rules kept:
// - SetAnimation clears the track's queue; the replaced entry gets interrupt then end, never complete, and
//   raises nothing more (it only feeds the crossfade). The new entry's start follows.
// - AddAnimation appends after the last queued entry. A delay <= 0 means "when the previous entry reaches its
//   animation end (one pass of a looping one) minus this entry's mix duration, plus delay"; on an empty track
//   an entry starts after `delay` seconds (at once when delay <= 0). A handed-over entry keeps raising its
//   events and complete while it mixes out, then gets end.
// - Complete fires at every loop end of a looping entry and once at the end of a non-looping one, which
//   then holds its last frame until replaced.
// - Event keys fire once per pass crossing their time (also when one update crosses several passes); keys at
//   t = 0 fire on the first update after start.
// - Listener calls are queued and drained after the call that raised them, so a listener may set, add or
//   clear animations, or destroy this state, safely. Entry handles read as empty once the entry has ended.
#include "platform/anim/Animation.h"
#include "platform/anim/SkeletonData.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Skeleton;
class TrackEntry;

using TrackEntryCallback = std::function<void(TrackEntry&)>;
using TrackEventCallback = std::function<void(TrackEntry&, const AnimationEvent&)>;

// Crossfade durations: a default and per pair of animation names (seconds).
class AnimationStateData {
public:
    explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {}

    float defaultMix = 0;

    // A missing animation name is logged and nothing is stored.
    bool SetMix(std::string_view from, std::string_view to, float seconds);
    // The mix from one animation to another; null stands for the empty animation (default mix).
    float GetMix(const Animation* from, const Animation* to) const;

private:
    std::shared_ptr<const SkeletonData> m_data;
    std::map<std::pair<std::string, std::string>, float> m_mixes;
};

// One animation playing (or queued) on a track.
class TrackEntry : public std::enable_shared_from_this<TrackEntry> {
public:
    // Null for an empty entry (mixing a track out to the setup pose).
    const Animation* GetAnimation() const { return m_animation; }
    // "" for an empty entry.
    const std::string& AnimationName() const;
    int TrackIndex() const { return m_track; }

    bool loop = false;
    float timeScale = 1;   // multiplies the state's time for this entry; 0 freezes it
    float mixDuration = 0; // crossfade from the previous entry, seconds; settable right after set/add
    float alpha = 1;       // weight over lower tracks, 0..1

    // Seconds this entry has played (scaled by its time scale).
    float TrackTime() const { return m_trackTime; }
    // The time the pose is sampled at: within one pass for a looping entry, held at the end otherwise.
    float AnimationTime() const;
    // Seconds of one pass.
    float AnimationEnd() const { return m_animation ? m_animation->duration : 0; }
    // Seconds of the previous entry's track time after which this queued entry starts.
    float Delay() const;
    float MixTime() const { return m_mixTime; }
    // Whether at least one pass has finished.
    bool IsComplete() const;

    TrackEntryCallback onStart, onInterrupt, onEnd, onComplete, onDispose;
    TrackEventCallback onEvent;

private:
    friend class AnimationState;
    friend class TrackEntryHandle;

    const Animation* m_animation = nullptr;
    int m_track = 0;
    float m_trackTime = 0;
    float m_mixTime = 0;
    float m_requestedDelay = 0;
    bool m_delayFromEnd = false;
    float m_previousLoop = 0; // one pass of the previous entry, for delays counted from its end
    bool m_ended = false;
    bool m_disposed = false;
    bool m_zeroLengthCompleted = false;
    std::shared_ptr<TrackEntry> m_mixingFrom;
};

// A weak, checked reference to a TrackEntry: empty once the entry has ended or been dropped.
class TrackEntryHandle {
public:
    TrackEntryHandle() = default;
    explicit TrackEntryHandle(const std::shared_ptr<TrackEntry>& entry) : m_entry(entry) {}

    TrackEntry* Get() const {
        auto e = m_entry.lock();
        return e && !e->m_ended ? e.get() : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    // Check the handle first: an empty handle gives null.
    TrackEntry* operator->() const { return Get(); }

private:
    std::weak_ptr<TrackEntry> m_entry;
};

// State-wide listeners, called after the entry's own for every entry of every track.
struct AnimationStateListener {
    TrackEntryCallback onStart, onInterrupt, onEnd, onComplete, onDispose;
    TrackEventCallback onEvent;
};

class AnimationState {
public:
    // Track indices accepted (sparse; 0, 1 and 10 are in use).
    static constexpr int MAX_TRACK = 63;
    // A single update never replays more passes than this (a huge dt on a very short loop).
    static constexpr long MAX_LOOPS_PER_UPDATE = 1000;
    // Crossfades chained deeper than this drop their oldest source.
    static constexpr int MAX_MIX_CHAIN = 8;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    AnimationStateData& MixData() { return m_mixData; }
    const SkeletonData& Data() const { return *m_data; }

    // Multiplies every track's time; 0 freezes poses and events.
    float timeScale = 1;

    // An unknown animation name is logged and returns an empty handle with the track unchanged.
    TrackEntryHandle SetAnimation(int track, std::string_view name, bool loop);
    TrackEntryHandle AddAnimation(int track, std::string_view name, bool loop, float delay);
    // Mixes the track out to the pose beneath it over `mixDuration`, after which the track is empty.
    TrackEntryHandle SetEmptyAnimation(int track, float mixDuration);
    TrackEntryHandle AddEmptyAnimation(int track, float mixDuration, float delay);
    // Immediate, without a mix: current and mixing entries get end, queued ones are dropped.
    void ClearTrack(int track);
    void ClearTracks();

    // The entry playing on a track, or an empty handle.
    TrackEntryHandle GetCurrent(int track) const;
    // "" when the track plays nothing (or only mixes out).
    const std::string& CurrentAnimationName(int track) const;

    // Advances every track by dt seconds (times timeScale) and raises the events crossed.
    void Update(float dt);
    // Poses bones and slot colours from the setup pose and the tracks in index order; attachments change only
    // where a timeline keys them.
    void Apply(Skeleton& skeleton) const;

    // Returns an id for RemoveListener.
    int AddListener(AnimationStateListener listener);
    void RemoveListener(int id);

private:
    enum class EventType { Start, Interrupt, End, Complete, Event, Dispose };
    struct QueuedEvent {
        EventType type;
        std::shared_ptr<TrackEntry> entry;
        const AnimationEvent* event = nullptr;
    };
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
        float idleTime = 0; // seconds waited on an empty track for the first queued entry
    };
    struct ListenerRecord {
        int id;
        AnimationStateListener listener;
        bool removed = false;
    };

    bool CheckTrack(int track) const;
    std::shared_ptr<TrackEntry> NewEntry(int track, const Animation* animation, bool loop);
    const Animation* FindAnimation(std::string_view name) const;
    TrackEntryHandle Replace(int track, std::shared_ptr<TrackEntry> entry);
    TrackEntryHandle Append(int track, std::shared_ptr<TrackEntry> entry, float delay);
    void StartEntry(Track& track, std::shared_ptr<TrackEntry> entry, std::shared_ptr<TrackEntry> from);
    void UpdateTrack(Track& track, float dt);
    void AdvanceTime(TrackEntry& entry, float newTime);
    void AdvanceMixingOut(TrackEntry& entry, float dt);
    void AddMixTime(TrackEntry& entry, float dt);
    void DropFinishedMixes(TrackEntry& entry);
    void FireEvents(TrackEntry& entry, double lo, double hi, bool includeEnd);
    // `interrupt` also raises interrupt and drops the entries' events and completes not yet delivered.
    void EndChain(std::shared_ptr<TrackEntry> entry, bool interrupt);
    void DisposeChain(std::shared_ptr<TrackEntry> entry);
    void DisposeQueue(Track& track);
    void TrimChain(TrackEntry& entry);
    SkeletonPose EntryPose(const TrackEntry& entry, const SkeletonPose& base, int depth) const;

    void Queue(EventType type, const std::shared_ptr<TrackEntry>& entry,
               const AnimationEvent* event = nullptr);
    void Drain();
    // False when this state was destroyed by the listener.
    bool Dispatch(const QueuedEvent& e, const std::shared_ptr<bool>& alive);

    std::shared_ptr<const SkeletonData> m_data;
    AnimationStateData m_mixData;
    SkeletonPose m_basePose; // setup pose without attachment changes
    std::map<int, Track> m_tracks;
    std::deque<QueuedEvent> m_events;
    bool m_draining = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<std::shared_ptr<ListenerRecord>> m_listeners;
    int m_nextListenerId = 1;
};

} // namespace platform
