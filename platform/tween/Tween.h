#pragma once
// The timeline every tween and sequence shares: delay, loops, direction, callbacks and the rules for what
// fires when the playhead crosses a loop end, the end or the start. Kinds (value, jump, path, shake,
// sequence) only say how a point of a loop is drawn.
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace platform {

enum class LoopType {
    Restart,     // every loop plays from the start values again
    Yoyo,        // odd loops play backwards
    Incremental, // every loop starts where the previous one ended (a tween of 0 -> 1 reaches 3 after 3 loops)
};

enum class UpdateMode {
    Scaled,   // frame time times the global time scale: freezes while the game is paused
    Unscaled, // real frame time: popups, counters and HUD keep moving at time scale 0
};

// A tween slot in the manager; a generation mismatch means the tween is gone. Generation 0 is "no tween".
struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const TweenId&) const = default;
};

// What a move of the playhead fires. Play: everything it crosses. Jump (goto, complete, rewind, restart):
// only what belongs to arriving (update, complete), never the loop ends or sequence callbacks skipped over.
// Silent: nothing (a sequence resetting its legs at a loop wrap).
enum class TweenMove { Play, Jump, Silent };

class Tween {
public:
    // Callbacks; each may kill or control any tween, this one included.
    std::function<void()> onStart;        // once, when the start values are read (after the delay)
    std::function<void()> onPlay;         // whenever it goes from paused to playing, after any delay
    std::function<void()> onUpdate;       // after every move, the last one included
    std::function<void()> onStepComplete; // at every loop end crossed
    std::function<void()> onComplete;     // on arriving at the end of the last loop
    std::function<void()> onRewind;       // on arriving at the start while playing backwards, and on Rewind()
    std::function<void()> onKill;         // when killed or auto-killed; never when the target is destroyed
    std::function<void(int)> onWaypointChange; // path tweens: index of the last point reached (0 = start)

    Tween(float duration, Ease ease);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings.
    void SetEase(Ease ease) { m_ease = ease; }
    // loops = -1 repeats forever; 0 counts as 1.
    void SetLoops(int loops, LoopType type);
    // Seconds before the first start only (not before every loop).
    void SetDelay(float seconds);
    void SetRelative(bool relative);
    void SetAutoKill(bool autoKill) { m_autoKill = autoKill; }
    // Multiplies the frame time; 0 holds the tween where it is (it still counts as playing).
    void SetTimeScale(float scale) { m_timeScale = scale > 0 ? scale : 0; }
    void SetUpdateMode(UpdateMode mode) { m_updateMode = mode; }
    // Kill-by-target key (the scene passes object ids); 0 = no target.
    void SetTarget(uint64_t key) { m_target = key; }

    // Control. Nested tweens (legs of a sequence) ignore these: the sequence drives them.
    void Play();
    void Pause();
    void TogglePause();
    void PlayForward();
    void PlayBackwards();
    void Restart(bool includeDelay);
    void Rewind(bool includeDelay);
    // Seconds from the start (after the delay), across loops. Skipped callbacks do not fire; landing on the
    // end of a finite tween completes it.
    void Goto(double seconds, bool andPlay);
    // To the end (the end of the current loop when looping forever) with onComplete.
    void Complete();
    // complete = false leaves the values where they are and never fires onComplete; both fire onKill.
    void Kill(bool complete);
    // The target died: stops without any callback.
    void KillSilently();

    // One frame; dt is already scaled by the update mode and the time scale (seconds).
    void Advance(double dt);
    // Moves the playhead to `seconds` of the whole timeline (after the delay).
    void MoveTo(double seconds, TweenMove move, bool backwards);

    // Kill-by-target inside sequences: a leg on the target stops writing, the sequence keeps its timing.
    virtual void MuteTarget(uint64_t key);
    virtual bool UsesTarget(uint64_t key) const;

    // Queries.
    bool IsKilled() const { return m_killed; }
    // Killed, or a leg of a killed sequence.
    bool IsDead() const { return m_killed || (m_parent != nullptr && m_parent->IsDead()); }
    bool IsNested() const { return m_parent != nullptr; }
    bool IsStarted() const { return m_started; }
    bool HasAdvanced() const { return m_started || m_delayElapsed > 0; }
    bool IsPlaying() const { return m_playing && !m_killed; }
    bool IsBackwards() const { return m_backwards; }
    bool IsComplete() const { return m_complete; }
    // Seconds played after the delay, across loops or within the current loop.
    double Elapsed(bool includeLoops = true) const { return includeLoops ? m_total : m_local; }
    // Nominal seconds of one loop or of all loops (infinity when looping forever).
    double Duration(bool includeLoops = true) const;
    int Loops() const { return m_loops; }
    int64_t CompletedLoops() const;
    float TimeScale() const { return m_timeScale; }
    UpdateMode GetUpdateMode() const { return m_updateMode; }
    uint64_t Target() const { return m_target; }
    float Delay() const { return m_delay; }
    // Internal length of the whole timeline: a zero duration counts as one microsecond so that it still has a
    // start and an end.
    double FullSpan() const;

    // Manager and sequence bookkeeping.
    void AttachId(TweenId id) { m_id = id; }
    TweenId Id() const { return m_id; }
    void SetParent(const Tween* parent) { m_parent = parent; }
    // A sequence places the delay on its own timeline.
    float TakeDelay();

protected:
    // Reads the start values (lazily, when the tween first starts).
    virtual void Capture() = 0;
    // Draws `local` seconds into loop `loop` (0-based). Crossing callbacks of the kind fire only for Play.
    virtual void Render(int64_t loop, double local, TweenMove move) = 0;
    // Restart and Incremental loops jump from the end of one loop to the start of the next (and back when
    // playing backwards); sequences reset their legs here.
    virtual void WrapToStart(int64_t loop) {}
    virtual void WrapToEnd(int64_t loop) {}
    virtual void OnRelativeChanged() {}
    virtual void OnDurationChanged() {}

    double Span() const;
    void SetNominalDuration(double seconds);
    // Sums the control epochs up the sequence chain: a change means a callback moved the playhead under us.
    uint64_t ChainEpoch() const { return m_epoch + (m_parent != nullptr ? m_parent->ChainEpoch() : 0); }
    bool Aborted(uint64_t epoch) const { return IsDead() || ChainEpoch() != epoch; }
    static void Fire(const std::function<void()>& callback);

    Ease m_ease;
    LoopType m_loopType = LoopType::Restart;
    bool m_relative = false;
    bool m_muted = false;

private:
    void StartUp(TweenMove move);
    void LoopAt(double seconds, bool backwards, int64_t& loop, double& local) const;
    void FinishCompletion(bool wasComplete, TweenMove move, uint64_t epoch);

    double m_duration;
    int m_loops = 1;
    float m_delay = 0;
    float m_timeScale = 1;
    UpdateMode m_updateMode = UpdateMode::Scaled;
    bool m_autoKill = true;
    uint64_t m_target = 0;

    TweenId m_id;
    const Tween* m_parent = nullptr; // the owning sequence, which outlives its legs

    bool m_started = false;
    bool m_playing = true;
    bool m_playPending = true;
    bool m_backwards = false;
    bool m_complete = false;
    bool m_rewound = false;
    bool m_killed = false;
    bool m_delayDone = false;
    double m_delayElapsed = 0;
    double m_total = 0; // seconds across loops
    int64_t m_loop = 0; // loop the playhead is drawn in
    double m_local = 0; // seconds into that loop
    uint64_t m_epoch = 0;
};

// A property tween: the kind only maps eased progress of a loop to a value.
class PropertyTween : public Tween {
public:
    using Tween::Tween;

protected:
    // increments: completed Incremental loops to add; eased: progress through the ease; raw: the normalised
    // loop time (after yoyo mirroring); callbacks: whether crossing callbacks (waypoints) may fire.
    virtual void Apply(int64_t increments, float eased, float raw, bool callbacks) = 0;

private:
    void Render(int64_t loop, double local, TweenMove move) final;
};

// The manager's side of handles and lifetime (defined with the manager).
Tween* FindTween(TweenId id);
void NotifyTweenKilled(TweenId id);

// Open around every entry point that may run callbacks: killed tweens stay alive until the outermost scope
// closes, so a callback may kill any tween, the one running it included.
class TweenDispatchScope {
public:
    TweenDispatchScope();
    ~TweenDispatchScope();
    TweenDispatchScope(const TweenDispatchScope&) = delete;
    TweenDispatchScope& operator=(const TweenDispatchScope&) = delete;
};

} // namespace platform
