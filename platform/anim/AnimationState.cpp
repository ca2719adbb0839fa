#include "platform/anim/AnimationState.h"

#include "platform/anim/Skeleton.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
const std::string EMPTY_NAME;

std::shared_ptr<const SkeletonData> OrEmpty(std::shared_ptr<const SkeletonData> data) {
    if (data)
        return data;
    static const std::shared_ptr<const SkeletonData> empty = std::make_shared<const SkeletonData>();
    return empty;
}

float NonNegative(float v) {
    return v > 0 ? v : 0;
} // also turns NaN into 0
} // namespace

// ---- AnimationStateData ----

bool AnimationStateData::SetMix(std::string_view from, std::string_view to, float seconds) {
    for (std::string_view n : {from, to}) {
        if (!m_data || !m_data->FindAnimation(n)) {
            Log::Warn("anim", "no animation '{0}' for a mix in skeleton '{1}'", n,
                      m_data ? m_data->name : "");
            return false;
        }
    }
    m_mixes[{std::string(from), std::string(to)}] = NonNegative(seconds);
    return true;
}

float AnimationStateData::GetMix(const Animation* from, const Animation* to) const {
    if (from && to) {
        auto it = m_mixes.find({from->name, to->name});
        if (it != m_mixes.end())
            return it->second;
    }
    return defaultMix;
}

// ---- TrackEntry ----

const std::string& TrackEntry::AnimationName() const {
    return m_animation ? m_animation->name : EMPTY_NAME;
}

float TrackEntry::AnimationTime() const {
    const float end = AnimationEnd();
    if (end <= 0)
        return 0;
    if (loop)
        return std::fmod(m_trackTime, end);
    return std::min(m_trackTime, end);
}

float TrackEntry::Delay() const {
    if (!m_delayFromEnd)
        return m_requestedDelay;
    return NonNegative(m_previousLoop - mixDuration + m_requestedDelay);
}

bool TrackEntry::IsComplete() const {
    const float end = AnimationEnd();
    return end <= 0 ? m_zeroLengthCompleted : m_trackTime >= end;
}

// ---- AnimationState ----

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : m_data(OrEmpty(std::move(data))), m_mixData(m_data) {
    m_basePose = m_data->SetupPose();
    for (SlotPose& s : m_basePose.slots)
        s.attachment = nullptr;
}

AnimationState::~AnimationState() {
    *m_alive = false;
}

bool AnimationState::CheckTrack(int track) const {
    if (track >= 0 && track <= MAX_TRACK)
        return true;
    Log::Warn("anim", "track {0} is outside 0..{1}; ignored", track, MAX_TRACK);
    return false;
}

const Animation* AnimationState::FindAnimation(std::string_view name) const {
    const Animation* a = m_data->FindAnimation(name);
    if (!a) {
        std::string key = "anim:" + m_data->name + ":animation:" + std::string(name);
        Log::Once(key, LogLevel::Warn, "anim", "skeleton '{0}' has no animation '{1}'", m_data->name, name);
    }
    return a;
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, const Animation* animation, bool loop) {
    auto e = std::make_shared<TrackEntry>();
    e->m_animation = animation;
    e->m_track = track;
    e->loop = loop;
    return e;
}

TrackEntryHandle AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    if (!CheckTrack(track))
        return {};
    const Animation* a = FindAnimation(name);
    if (!a)
        return {};
    return Replace(track, NewEntry(track, a, loop));
}

TrackEntryHandle AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    if (!CheckTrack(track))
        return {};
    const Animation* a = FindAnimation(name);
    if (!a)
        return {};
    return Append(track, NewEntry(track, a, loop), delay);
}

TrackEntryHandle AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    if (!CheckTrack(track))
        return {};
    auto e = NewEntry(track, nullptr, false);
    TrackEntryHandle h = Replace(track, e);
    e->mixDuration = NonNegative(mixDuration);
    return h;
}

TrackEntryHandle AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
    if (!CheckTrack(track))
        return {};
    auto e = NewEntry(track, nullptr, false);
    e->mixDuration = NonNegative(mixDuration);
    return Append(track, e, delay);
}

TrackEntryHandle AnimationState::Replace(int trackIndex, std::shared_ptr<TrackEntry> entry) {
    Track& track = m_tracks[trackIndex];
    DisposeQueue(track);
    track.idleTime = 0;
    std::shared_ptr<TrackEntry> old = std::move(track.current);
    if (old) {
        entry->mixDuration = m_mixData.GetMix(old->m_animation, entry->m_animation);
        EndChain(old, true);
        if (old->m_trackTime <= 0 && old->m_mixingFrom) {
            // Replaced before it was ever shown: mix from what was on screen instead.
            entry->m_mixingFrom = std::move(old->m_mixingFrom);
            Queue(EventType::Dispose, old);
            old->m_disposed = true;
        } else {
            entry->m_mixingFrom = std::move(old);
        }
        TrimChain(*entry);
    }
    TrackEntryHandle handle(entry);
    track.current = entry;
    Queue(EventType::Start, entry);
    Drain();
    return handle;
}

TrackEntryHandle AnimationState::Append(int trackIndex, std::shared_ptr<TrackEntry> entry, float delay) {
    Track& track = m_tracks[trackIndex];
    const std::shared_ptr<TrackEntry>& last = track.queue.empty() ? track.current : track.queue.back();
    TrackEntryHandle handle(entry);
    if (!last) {
        // Nothing to mix from; an empty animation keeps the mix it was given.
        if (entry->m_animation)
            entry->mixDuration = 0;
        if (!(delay > 0)) {
            track.current = entry;
            Queue(EventType::Start, entry);
            Drain();
            return handle;
        }
        entry->m_requestedDelay = delay;
        track.idleTime = 0;
        track.queue.push_back(entry);
        return handle;
    }
    if (entry->m_animation)
        entry->mixDuration = m_mixData.GetMix(last->m_animation, entry->m_animation);
    if (delay > 0) {
        entry->m_requestedDelay = delay;
    } else {
        entry->m_delayFromEnd = true;
        entry->m_requestedDelay = std::isfinite(delay) ? delay : 0;
        // An empty entry lasts as long as its mix-out.
        entry->m_previousLoop = last->m_animation ? last->m_animation->duration : last->mixDuration;
    }
    track.queue.push_back(entry);
    return handle;
}

void AnimationState::ClearTrack(int trackIndex) {
    auto it = m_tracks.find(trackIndex);
    if (it == m_tracks.end())
        return;
    Track& track = it->second;
    DisposeQueue(track);
    if (track.current) {
        for (TrackEntry* e = track.current.get(); e; e = e->m_mixingFrom.get()) {
            std::erase_if(m_events, [e](const QueuedEvent& q) {
                return q.entry.get() == e && (q.type == EventType::Complete || q.type == EventType::Event);
            });
        }
        EndChain(track.current, false);
        DisposeChain(std::move(track.current));
    }
    m_tracks.erase(it);
    Drain();
}

void AnimationState::ClearTracks() {
    std::vector<int> indices;
    for (const auto& [i, t] : m_tracks)
        indices.push_back(i);
    for (int i : indices)
        ClearTrack(i);
}

TrackEntryHandle AnimationState::GetCurrent(int track) const {
    auto it = m_tracks.find(track);
    if (it == m_tracks.end() || !it->second.current)
        return {};
    return TrackEntryHandle(it->second.current);
}

const std::string& AnimationState::CurrentAnimationName(int track) const {
    auto it = m_tracks.find(track);
    if (it == m_tracks.end() || !it->second.current)
        return EMPTY_NAME;
    return it->second.current->AnimationName();
}

void AnimationState::StartEntry(Track& track, std::shared_ptr<TrackEntry> entry,
                                std::shared_ptr<TrackEntry> from) {
    if (from) {
        if (entry->mixDuration > 0) {
            entry->m_mixingFrom = std::move(from);
            TrimChain(*entry);
        } else {
            EndChain(from, false);
            DisposeChain(std::move(from));
        }
    }
    track.current = entry;
    Queue(EventType::Start, entry);
}

void AnimationState::Update(float dt) {
    float step = NonNegative(dt) * NonNegative(timeScale);
    for (auto& [index, track] : m_tracks)
        UpdateTrack(track, step);
    for (auto it = m_tracks.begin(); it != m_tracks.end();) {
        if (!it->second.current && it->second.queue.empty())
            it = m_tracks.erase(it);
        else
            ++it;
    }
    Drain();
}

void AnimationState::UpdateTrack(Track& track, float dt) {
    float remaining = dt;
    if (!track.current) {
        if (track.queue.empty())
            return;
        track.idleTime += remaining;
        const float delay = track.queue.front()->Delay();
        if (track.idleTime < delay)
            return;
        remaining = track.idleTime - delay;
        track.idleTime = 0;
        auto head = std::move(track.queue.front());
        track.queue.pop_front();
        StartEntry(track, std::move(head), nullptr);
    }
    // Each pass hands the rest of dt to the next queued entry once the current one reaches its delay. Entries
    // mixing out advance before the current one, so their events come first.
    while (track.current) {
        std::shared_ptr<TrackEntry> e = track.current;
        DropFinishedMixes(*e);
        const float scale = NonNegative(e->timeScale);
        if (!track.queue.empty()) {
            std::shared_ptr<TrackEntry> next = track.queue.front();
            const float threshold = next->Delay();
            if (e->m_trackTime + remaining * scale >= threshold) {
                float used = 0;
                if (threshold > e->m_trackTime && scale > 0)
                    used = (threshold - e->m_trackTime) / scale;
                used = std::clamp(used, 0.0f, remaining);
                AdvanceMixingOut(*e, used);
                AdvanceTime(*e, std::max(threshold, e->m_trackTime));
                AddMixTime(*e, used);
                remaining -= used;
                track.queue.pop_front();
                StartEntry(track, std::move(next), e);
                continue;
            }
        }
        AdvanceMixingOut(*e, remaining);
        AdvanceTime(*e, e->m_trackTime + remaining * scale);
        AddMixTime(*e, remaining);
        DropFinishedMixes(*e);
        if (!e->m_animation && track.queue.empty() && e->m_mixTime >= e->mixDuration) {
            // An empty entry that finished mixing out leaves the track empty.
            EndChain(e, false);
            DisposeChain(std::move(track.current));
        }
        break;
    }
}

void AnimationState::AdvanceMixingOut(TrackEntry& entry, float dt) {
    for (TrackEntry* from = entry.m_mixingFrom.get(); from; from = from->m_mixingFrom.get()) {
        const float t = from->m_trackTime + dt * NonNegative(from->timeScale);
        if (from->m_ended)
            from->m_trackTime = t; // interrupted: pose only
        else
            AdvanceTime(*from, t);
    }
}

void AnimationState::AddMixTime(TrackEntry& entry, float dt) {
    for (TrackEntry* e = &entry; e; e = e->m_mixingFrom.get())
        e->m_mixTime += dt;
}

void AnimationState::DropFinishedMixes(TrackEntry& entry) {
    for (TrackEntry* e = &entry; e; e = e->m_mixingFrom.get()) {
        if (e->m_mixingFrom && e->m_mixTime >= e->mixDuration) {
            EndChain(e->m_mixingFrom, false);
            DisposeChain(std::move(e->m_mixingFrom));
        }
    }
}

void AnimationState::AdvanceTime(TrackEntry& e, float newTime) {
    const float prev = e.m_trackTime;
    e.m_trackTime = newTime;
    if (e.m_ended || !e.m_animation || !(newTime > prev))
        return;
    const double duration = e.m_animation->duration;
    std::shared_ptr<TrackEntry> owner = e.shared_from_this();
    if (duration <= 0) {
        if (!e.loop && e.m_zeroLengthCompleted)
            return;
        FireEvents(e, 0, 0, true);
        e.m_zeroLengthCompleted = true;
        Queue(EventType::Complete, owner);
        return;
    }
    if (!e.loop) {
        if (prev >= duration)
            return;
        const bool reachesEnd = newTime >= duration;
        FireEvents(e, prev, std::min<double>(newTime, duration), reachesEnd);
        if (reachesEnd)
            Queue(EventType::Complete, owner);
        return;
    }
    long first = long(std::floor(prev / duration));
    const long last = long(std::floor(newTime / duration));
    if (last - first > MAX_LOOPS_PER_UPDATE) {
        Log::Once("anim:loops:" + e.AnimationName(), LogLevel::Warn, "anim",
                  "animation '{0}' crossed over {1} loops in one update; extra loops skipped",
                  e.AnimationName(), MAX_LOOPS_PER_UPDATE);
        first = last - MAX_LOOPS_PER_UPDATE;
    }
    for (long k = first; k <= last; ++k) {
        const double start = double(k) * duration, end = start + duration;
        const double lo = std::max<double>(prev, start) - start;
        const double hi = std::min<double>(newTime, end) - start;
        const bool crossesEnd = end > prev && end <= newTime;
        if (hi > lo || crossesEnd)
            FireEvents(e, lo, hi, crossesEnd);
        if (crossesEnd)
            Queue(EventType::Complete, owner);
    }
}

void AnimationState::FireEvents(TrackEntry& e, double lo, double hi, bool includeEnd) {
    std::shared_ptr<TrackEntry> owner = e.shared_from_this();
    for (const AnimationEvent& ev : e.m_animation->events) {
        if (ev.time < lo)
            continue;
        if (ev.time >= hi && !includeEnd)
            break;
        Queue(EventType::Event, owner, &ev);
    }
}

void AnimationState::EndChain(std::shared_ptr<TrackEntry> entry, bool interrupt) {
    for (TrackEntry* e = entry.get(); e; e = e->m_mixingFrom.get()) {
        if (e->m_ended)
            continue;
        e->m_ended = true;
        std::shared_ptr<TrackEntry> owner = e->shared_from_this();
        if (interrupt) {
            // Replaced from a listener while its events were still queued: they stop here.
            std::erase_if(m_events, [e](const QueuedEvent& q) {
                return q.entry.get() == e && (q.type == EventType::Complete || q.type == EventType::Event);
            });
            Queue(EventType::Interrupt, owner);
        }
        Queue(EventType::End, owner);
    }
}

void AnimationState::DisposeChain(std::shared_ptr<TrackEntry> entry) {
    while (entry) {
        if (!entry->m_disposed) {
            entry->m_disposed = true;
            Queue(EventType::Dispose, entry);
        }
        entry = std::move(entry->m_mixingFrom);
    }
}

void AnimationState::DisposeQueue(Track& track) {
    for (auto& e : track.queue) {
        e->m_ended = true;
        e->m_disposed = true;
        Queue(EventType::Dispose, e);
    }
    track.queue.clear();
}

void AnimationState::TrimChain(TrackEntry& entry) {
    TrackEntry* e = &entry;
    for (int depth = 0; e && depth < MAX_MIX_CHAIN; ++depth)
        e = e->m_mixingFrom.get();
    if (e && e->m_mixingFrom) {
        EndChain(e->m_mixingFrom, false);
        DisposeChain(std::move(e->m_mixingFrom));
    }
}

SkeletonPose AnimationState::EntryPose(const TrackEntry& e, const SkeletonPose& base, int depth) const {
    SkeletonPose target = base;
    if (e.m_animation)
        e.m_animation->Apply(target, m_data->SetupPose(), e.AnimationTime());
    if (e.mixDuration > 0 && e.m_mixTime < e.mixDuration) {
        SkeletonPose from =
            e.m_mixingFrom && depth < MAX_MIX_CHAIN ? EntryPose(*e.m_mixingFrom, base, depth + 1) : base;
        return LerpPose(from, target, e.m_mixTime / e.mixDuration);
    }
    return target;
}

void AnimationState::Apply(Skeleton& skeleton) const {
    SkeletonPose pose = m_basePose;
    for (const auto& [index, track] : m_tracks) {
        if (!track.current)
            continue;
        const float alpha = std::clamp(track.current->alpha, 0.0f, 1.0f);
        if (!(alpha > 0))
            continue;
        SkeletonPose result = EntryPose(*track.current, pose, 0);
        pose = alpha < 1 ? LerpPose(pose, result, alpha) : std::move(result);
    }
    skeleton.ApplyPose(pose);
}

int AnimationState::AddListener(AnimationStateListener listener) {
    int id = m_nextListenerId++;
    m_listeners.push_back(std::make_shared<ListenerRecord>(ListenerRecord{id, std::move(listener)}));
    return id;
}

void AnimationState::RemoveListener(int id) {
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            m_listeners.erase(it);
            return;
        }
    }
}

void AnimationState::Queue(EventType type, const std::shared_ptr<TrackEntry>& entry,
                           const AnimationEvent* event) {
    if (entry)
        m_events.push_back({type, entry, event});
}

void AnimationState::Drain() {
    if (m_draining)
        return;
    m_draining = true;
    const std::shared_ptr<bool> alive = m_alive;
    while (!m_events.empty()) {
        QueuedEvent e = std::move(m_events.front());
        m_events.pop_front();
        if (!Dispatch(e, alive))
            return; // this state is gone: touch nothing more
    }
    m_draining = false;
}

bool AnimationState::Dispatch(const QueuedEvent& q, const std::shared_ptr<bool>& alive) {
    TrackEntry& e = *q.entry;
    auto pick = [&q](auto& holder) -> TrackEntryCallback {
        switch (q.type) {
        case EventType::Start:
            return holder.onStart;
        case EventType::Interrupt:
            return holder.onInterrupt;
        case EventType::End:
            return holder.onEnd;
        case EventType::Complete:
            return holder.onComplete;
        case EventType::Dispose:
            return holder.onDispose;
        case EventType::Event:
            break;
        }
        return {};
    };
    // Copies: a listener may replace the callback it is running from.
    auto call = [&](auto& holder) {
        if (q.type == EventType::Event) {
            TrackEventCallback cb = holder.onEvent;
            if (cb && q.event)
                cb(e, *q.event);
        } else {
            TrackEntryCallback cb = pick(holder);
            if (cb)
                cb(e);
        }
    };
    call(e);
    if (!*alive)
        return false;
    auto listeners = m_listeners;
    for (const auto& record : listeners) {
        if (record->removed)
            continue;
        call(record->listener);
        if (!*alive)
            return false;
    }
    return true;
}

} // namespace platform
