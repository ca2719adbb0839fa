/*
 * Forwards calls to a tween through three helpers: Set for settings and callbacks, Control for
 * playback and Get for queries. Each looks the tween up again by its id, so a handle holds no
 * pointer and copies of it are interchangeable. The Self parameter makes chained setters return
 * the concrete handle type, which lets a chain on a sequence go on with Append or Join.
 */
#pragma once
// What game code holds on to: a weak, generation-checked reference to a tween the manager owns. Every call on
// a handle whose tween is gone (killed, completed and auto-killed, or appended into a sequence) does nothing.
#include "platform/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

namespace detail {

// The settings, callbacks, controls and queries shared by tween and sequence handles; setters return the
// handle so they chain.
template <class Self> class TweenControls {
public:
    // Returned as stored, even when the tween is gone; use IsValid to find out whether it still
    // exists.
    TweenId Id() const { return m_id; }
    bool IsValid() const { return Find() != nullptr; }
    explicit operator bool() const { return IsValid(); }

    // Const, like the other setters, because the handle itself doesn't change, only the tween it
    // refers to.
    Self SetEase(Ease ease) const {
        return Set([&](Tween& t) { t.SetEase(ease); });
    }
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        return Set([&](Tween& t) { t.SetLoops(loops, type); });
    }
    Self SetDelay(float seconds) const {
        return Set([&](Tween& t) { t.SetDelay(seconds); });
    }
    Self SetRelative(bool relative = true) const {
        return Set([&](Tween& t) { t.SetRelative(relative); });
    }
    Self SetAutoKill(bool autoKill) const {
        return Set([&](Tween& t) { t.SetAutoKill(autoKill); });
    }
    Self SetTimeScale(float scale) const {
        return Set([&](Tween& t) { t.SetTimeScale(scale); });
    }
    Self SetUpdate(UpdateMode mode) const {
        return Set([&](Tween& t) { t.SetUpdateMode(mode); });
    }
    Self SetTarget(uint64_t targetKey) const {
        return Set([&](Tween& t) { t.SetTarget(targetKey); });
    }

    // Replaces the callback set before instead of adding a second one. If the tween is gone, f is
    // simply dropped.
    Self OnStart(std::function<void()> f) const {
        return Set([&](Tween& t) { t.onStart = std::move(f); });
    }
    Self OnPlay(std::function<void()> f) const {
        return Set([&](Tween& t) { t.onPlay = std::move(f); });
    }
    Self OnUpdate(std::function<void()> f) const {
        return Set([&](Tween& t) { t.onUpdate = std::move(f); });
    }
    Self OnStepComplete(std::function<void()> f) const {
        return Set([&](Tween& t) { t.onStepComplete = std::move(f); });
    }
    Self OnComplete(std::function<void()> f) const {
        return Set([&](Tween& t) { t.onComplete = std::move(f); });
    }
    Self OnRewind(std::function<void()> f) const {
        return Set([&](Tween& t) { t.onRewind = std::move(f); });
    }
    Self OnKill(std::function<void()> f) const {
        return Set([&](Tween& t) { t.onKill = std::move(f); });
    }
    // Takes its own callback type because the function receives the index of the point reached.
    Self OnWaypointChange(std::function<void(int)> f) const {
        return Set([&](Tween& t) { t.onWaypointChange = std::move(f); });
    }

    // Playback calls go through Control because they may fire callbacks, and those may kill this
    // very tween.
    void Play() const {
        Control([](Tween& t) { t.Play(); });
    }
    void Pause() const {
        Control([](Tween& t) { t.Pause(); });
    }
    void TogglePause() const {
        Control([](Tween& t) { t.TogglePause(); });
    }
    void PlayForward() const {
        Control([](Tween& t) { t.PlayForward(); });
    }
    void PlayBackwards() const {
        Control([](Tween& t) { t.PlayBackwards(); });
    }
    // By default the delay is waited for again; pass false to start moving on the next update.
    void Restart(bool includeDelay = true) const {
        Control([&](Tween& t) { t.Restart(includeDelay); });
    }
    void Rewind(bool includeDelay = true) const {
        Control([&](Tween& t) { t.Rewind(includeDelay); });
    }
    // Seconds from the start (after the delay), across loops.
    void Goto(double seconds, bool andPlay = false) const {
        // Without andPlay the tween is left paused at the new time, even if it was playing before.
        Control([&](Tween& t) { t.Goto(seconds, andPlay); });
    }
    void Complete() const {
        Control([](Tween& t) { t.Complete(); });
    }
    void Kill(bool complete = false) const {
        Control([&](Tween& t) { t.Kill(complete); });
    }

    // Alive (not killed); a completed tween kept with SetAutoKill(false) is still active.
    bool IsActive() const { return IsValid(); }
    // False also when the tween is gone, so this alone doesn't tell a paused tween from a dead
    // one.
    bool IsPlaying() const {
        return Get(false, [](const Tween& t) { return t.IsPlaying(); });
    }
    bool IsBackwards() const {
        return Get(false, [](const Tween& t) { return t.IsBackwards(); });
    }
    // Reads true after the end only for a tween kept with SetAutoKill(false). With auto-kill on,
    // the finished tween is gone and the fallback false is returned.
    bool IsComplete() const {
        return Get(false, [](const Tween& t) { return t.IsComplete(); });
    }
    // The timeline counts in double; the result is narrowed to float, so very long run times lose
    // precision here but not inside the tween.
    float Elapsed(bool includeLoops = true) const {
        return Get(0.f, [&](const Tween& t) { return static_cast<float>(t.Elapsed(includeLoops)); });
    }
    // Infinity when looping forever.
    float Duration(bool includeLoops = true) const {
        return Get(0.f, [&](const Tween& t) { return static_cast<float>(t.Duration(includeLoops)); });
    }
    int CompletedLoops() const {
        return Get(0, [](const Tween& t) { return static_cast<int>(t.CompletedLoops()); });
    }
    float TimeScale() const {
        return Get(0.f, [](const Tween& t) { return t.TimeScale(); });
    }
    uint64_t Target() const {
        return Get(uint64_t{0}, [](const Tween& t) { return t.Target(); });
    }

    // Compares slot and generation without a lookup: two handles to the same dead tween are equal,
    // and so are two default handles.
    bool operator==(const TweenControls& o) const { return m_id == o.m_id; }

protected:
    // Leaves the id at generation 0, which means no tween.
    TweenControls() = default;
    explicit TweenControls(TweenId id) : m_id(id) {}

    // Called for every operation and its result not kept, since any callback may end the tween
    // between two calls.
    Tween* Find() const { return FindTween(m_id); }

    // Opens no dispatch scope, unlike Control: this path is for storing settings, not for moving
    // the playhead.
    template <class F> Self Set(F&& f) const {
        if (Tween* t = Find())
            f(*t);
        // Valid because Self derives from this class. The handle is returned by value even when
        // the tween is gone, so a chain can run to its end without effect.
        return static_cast<const Self&>(*this);
    }
    template <class F> void Control(F&& f) const {
        // Must be open before f runs and close after it returns. A tween killed by its own
        // callback then stays in memory until the call on it has finished.
        TweenDispatchScope scope;
        if (Tween* t = Find())
            f(*t);
    }
    // The fallback also fixes the return type, which is why callers write 0.f or uint64_t{0}
    // instead of a plain 0.
    template <class R, class F> R Get(R fallback, F&& f) const {
        const Tween* t = Find();
        return t != nullptr ? f(*t) : fallback;
    }

    TweenId m_id;
};

} // namespace detail

class TweenHandle : public detail::TweenControls<TweenHandle> {
public:
    // An empty handle can be stored as a member and called before it is assigned: its calls do
    // nothing and its queries return their fallbacks.
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : TweenControls(id) {}
};

// A sequence: legs are moved into it (their own handles die) and play on its timeline.
class SequenceHandle : public detail::TweenControls<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(TweenId id) : TweenControls(id) {}
    // Implicit, so a sequence can be passed wherever a TweenHandle is expected, including as a leg
    // of another sequence. Both handles then carry the same id.
    operator TweenHandle() const { return TweenHandle(m_id); }

    SequenceHandle Append(const TweenHandle& leg) const;
    SequenceHandle Join(const TweenHandle& leg) const;
    // `at` seconds from the sequence start.
    SequenceHandle Insert(float at, const TweenHandle& leg) const;
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle PrependInterval(float seconds) const;
    SequenceHandle AppendCallback(std::function<void()> callback) const;
    SequenceHandle PrependCallback(std::function<void()> callback) const;
    SequenceHandle InsertCallback(float at, std::function<void()> callback) const;
};

} // namespace platform
