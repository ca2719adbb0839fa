/*
 * Moves a playhead along a timeline of loops and fires the callbacks that belong to each move.
 * Advance turns frame time into a target time for MoveTo, which starts the tween if needed, walks
 * or jumps to the target loop and calls Render; PropertyTween then turns the loop time into eased
 * progress. Restart, Rewind, Goto and Complete raise an epoch counter, and code with work left
 * after a callback compares it with the value it noted earlier. If it changed, or the tween died,
 * that code returns at once, because the callback has already decided where the tween stands.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {
// Seconds a zero-duration loop lasts internally.
constexpr double MIN_SPAN = 1e-6;
// Beyond this many loop ends in one move (tiny loops, huge steps) the rest are jumped over without callbacks.
constexpr int64_t MAX_LOOP_CROSSINGS = 1000;
constexpr double INF = std::numeric_limits<double>::infinity();
} // namespace

// A negative duration counts as 0.
Tween::Tween(float duration, Ease ease) : m_ease(ease), m_duration(std::max(0.f, duration)) {}

void Tween::SetLoops(int loops, LoopType type) {
    m_loops = loops < 0 ? -1 : std::max(1, loops);
    m_loopType = type;
}

void Tween::SetDelay(float seconds) {
    m_delay = std::max(0.f, seconds);
}

void Tween::SetRelative(bool relative) {
    m_relative = relative;
    OnRelativeChanged();
}

// Hands the delay over and marks the wait as done, so that Advance doesn't wait for the same
// seconds a second time.
float Tween::TakeDelay() {
    float delay = m_delay;
    m_delay = 0;
    m_delayDone = true;
    return delay;
}

// Never 0, so LoopAt and CompletedLoops can divide by it. Duration() still reports the nominal 0.
double Tween::Span() const {
    return std::max(m_duration, MIN_SPAN);
}

double Tween::FullSpan() const {
    return m_loops < 0 ? INF : Span() * m_loops;
}

double Tween::Duration(bool includeLoops) const {
    if (!includeLoops)
        return m_duration;
    return m_loops < 0 ? INF : m_duration * m_loops;
}

int64_t Tween::CompletedLoops() const {
    // Complete() on an endless tween standing in its third loop (m_loop is 2) reports 3.
    if (m_complete)
        return m_loops < 0 ? m_loop + 1 : m_loops;
    return static_cast<int64_t>(std::floor(m_total / Span()));
}

void Tween::SetNominalDuration(double seconds) {
    m_duration = std::max(0.0, seconds);
    OnDurationChanged();
}

void Tween::Fire(const std::function<void()>& callback) {
    if (!callback)
        return;
    // A copy: the callback may replace itself (or be destroyed with a killed sequence's legs) while running.
    std::function<void()> call = callback;
    call();
}

void Tween::MuteTarget(uint64_t key) {
    if (key != 0 && m_target == key)
        m_muted = true;
}

bool Tween::UsesTarget(uint64_t key) const {
    return key != 0 && m_target == key && !m_muted;
}

void Tween::StartUp(TweenMove move) {
    // Set before Capture and onStart, so a control call made inside onStart finds the tween
    // started and doesn't start it again. A silent start reads the values too, but its onStart is
    // then never fired later.
    m_started = true;
    m_loop = 0;
    m_local = 0;
    m_total = 0;
    Capture();
    if (move != TweenMove::Silent)
        Fire(onStart);
}

// Which loop a time belongs to. A loop boundary belongs to the next loop when moving forwards and to the
// previous one when moving backwards, so arriving on it counts as crossing it; the very end belongs to the
// last loop.
void Tween::LoopAt(double seconds, bool backwards, int64_t& loop, double& local) const {
    // With a span of 2 and 3 loops, time 4 gives loop 2 at local 0 going forwards, but loop 1 at
    // local 2 going backwards. Time 6 going forwards gives 3, which is limited to loop 2 at local
    // 2.
    const double span = Span();
    double k = backwards ? std::ceil(seconds / span) - 1 : std::floor(seconds / span);
    if (k < 0)
        k = 0;
    if (m_loops >= 0 && k > m_loops - 1)
        k = m_loops - 1;
    loop = static_cast<int64_t>(k);
    local = std::clamp(seconds - k * span, 0.0, span);
}

void Tween::MoveTo(double seconds, TweenMove move, bool backwards) {
    if (IsDead() || m_muted)
        return;
    const uint64_t epoch = ChainEpoch();
    if (!m_started) {
        StartUp(move);
        if (Aborted(epoch))
            return;
    }
    // Read after the start-up, since onStart may still have changed the number of loops.
    const double full = FullSpan();
    const double span = Span();
    const double target = std::clamp(seconds, 0.0, full);
    // The old flags are kept to tell arriving at an end from already standing there, so a repeated
    // move to the same end doesn't fire its callbacks twice.
    const bool wasComplete = m_complete;
    const bool wasRewound = m_rewound;
    m_complete = false;
    m_rewound = false;

    int64_t loop = 0;
    double local = 0;
    LoopAt(target, backwards, loop, local);
    const bool callbacks = move == TweenMove::Play;
    const int64_t crossings = loop > m_loop ? loop - m_loop : m_loop - loop;
    const bool walk = callbacks && crossings <= MAX_LOOP_CROSSINGS;
    // The position is stored before each draw so that callbacks run during it read where the tween stands.
    if (walk) {
        // Each pass draws the edge of the current loop, fires onStepComplete and steps into the
        // neighbour. Going from 0.5 to 2.25 with a span of 1 draws the ends of loops 0 and 1,
        // fires twice, and leaves loop 2 at 0.25 for the draw below.
        while (m_loop != loop) {
            const bool ahead = m_loop < loop;
            m_local = ahead ? span : 0;
            m_total = static_cast<double>(ahead ? m_loop + 1 : m_loop) * span;
            Render(m_loop, m_local, move);
            if (Aborted(epoch))
                return;
            Fire(onStepComplete);
            if (Aborted(epoch))
                return;
            m_loop += ahead ? 1 : -1;
            m_local = ahead ? 0 : span;
            // Yoyo needs no wrap: a loop begins at the value where its neighbour ended.
            if (m_loopType != LoopType::Yoyo) {
                if (ahead)
                    WrapToStart(m_loop);
                else
                    WrapToEnd(m_loop);
                if (Aborted(epoch))
                    return;
            }
        }
    }
    // Otherwise a jump: what is drawn depends only on where the playhead lands.
    m_loop = loop;
    m_local = local;
    m_total = target;
    // A playing move with too many crossings is drawn as Silent, so the kind doesn't fire
    // callbacks for the stretch jumped over. Jump and Silent moves keep their own mode.
    Render(loop, local, walk || !callbacks ? move : TweenMove::Silent);
    if (Aborted(epoch))
        return;
    if (move != TweenMove::Silent) {
        Fire(onUpdate);
        if (Aborted(epoch))
            return;
    }

    if (!backwards && target >= full) {
        // The walk never crosses the end of the last loop, since that end belongs to the loop
        // itself, so its onStepComplete is fired here. Three loops thus give two from the walk and
        // one from here.
        if (callbacks && !wasComplete) {
            Fire(onStepComplete);
            if (Aborted(epoch))
                return;
        }
        FinishCompletion(wasComplete, move, epoch);
    } else if (backwards && target <= 0) {
        m_rewound = true;
        if (!IsNested() && move == TweenMove::Play)
            m_playing = false;
        // Only for playing moves: Rewind() arrives by a Jump and fires onRewind itself.
        if (callbacks && !wasRewound)
            Fire(onRewind);
    }
}

void Tween::FinishCompletion(bool wasComplete, TweenMove move, uint64_t epoch) {
    m_complete = true;
    // Stopped before onComplete fires, so a callback that starts it playing again isn't overruled.
    if (!IsNested())
        m_playing = false;
    if (wasComplete || move == TweenMove::Silent)
        return;
    Fire(onComplete);
    if (Aborted(epoch))
        return;
    // A callback may have sent it elsewhere (PlayBackwards inside onComplete keeps a kept tween alive
    // anyway).
    if (!IsNested() && m_autoKill && m_complete)
        Kill(false);
}

void Tween::Advance(double dt) {
    // Written as !(dt > 0) so that a NaN step is refused as well.
    if (IsDead() || !m_playing || !(dt > 0))
        return;
    if (!m_delayDone) {
        m_delayElapsed += dt;
        if (m_delayElapsed < m_delay)
            return;
        // Only the time beyond the delay is played: with a delay of 1, 0.9 already waited and a
        // step of 0.25, the tween moves 0.15.
        dt = m_delayElapsed - m_delay;
        m_delayDone = true;
    }
    const uint64_t epoch = ChainEpoch();
    if (m_playPending) {
        m_playPending = false;
        Fire(onPlay);
        if (Aborted(epoch))
            return;
    }
    if (!m_started) {
        StartUp(TweenMove::Play);
        if (Aborted(epoch))
            return;
    }
    // The direction is read after onPlay and onStart. PlayBackwards doesn't raise the epoch, so
    // calling it there already takes effect in this step.
    MoveTo(m_backwards ? m_total - dt : m_total + dt, TweenMove::Play, m_backwards);
}

void Tween::Play() {
    if (IsNested() || m_killed || m_playing)
        return;
    // Nothing left to play in this direction.
    if ((!m_backwards && m_complete) || (m_backwards && m_rewound))
        return;
    m_playing = true;
    // onPlay isn't fired here but by the next Advance that gets past the delay.
    m_playPending = true;
}

void Tween::Pause() {
    if (IsNested() || m_killed)
        return;
    m_playing = false;
}

void Tween::TogglePause() {
    if (m_playing)
        Pause();
    else
        Play();
}

void Tween::PlayForward() {
    if (IsNested() || m_killed)
        return;
    // On a tween that is already playing this only turns the direction, as Play() then returns
    // early and onPlay doesn't fire again.
    m_backwards = false;
    Play();
}

void Tween::PlayBackwards() {
    if (IsNested() || m_killed)
        return;
    m_backwards = true;
    Play();
}

void Tween::Restart(bool includeDelay) {
    if (IsNested() || IsDead())
        return;
    // Raised first so that a move still running further up the stack stops, and noted afterwards
    // so that this call doesn't abort itself. The start values are not captured again, because
    // m_started stays true.
    ++m_epoch;
    const uint64_t epoch = ChainEpoch();
    if (m_started) {
        MoveTo(0, TweenMove::Jump, true);
        if (Aborted(epoch))
            return;
    }
    m_complete = false;
    m_backwards = false;
    if (includeDelay) {
        m_delayDone = false;
        m_delayElapsed = 0;
    }
    m_playing = true;
    m_playPending = true;
}

void Tween::Rewind(bool includeDelay) {
    if (IsNested() || IsDead())
        return;
    ++m_epoch;
    const uint64_t epoch = ChainEpoch();
    const bool started = m_started;
    if (started) {
        MoveTo(0, TweenMove::Jump, true);
        if (Aborted(epoch))
            return;
    }
    m_playing = false;
    m_playPending = false;
    m_backwards = false;
    m_complete = false;
    if (includeDelay) {
        m_delayDone = false;
        m_delayElapsed = 0;
    }
    // A tween that never started has nothing to go back from, so it gets no onRewind.
    if (started)
        Fire(onRewind);
}

void Tween::Goto(double seconds, bool andPlay) {
    if (IsNested() || IsDead())
        return;
    ++m_epoch;
    m_delayDone = true;
    const uint64_t epoch = ChainEpoch();
    if (!m_started) {
        StartUp(TweenMove::Jump);
        if (Aborted(epoch))
            return;
    }
    seconds = std::max(0.0, seconds);
    // The direction decides the side of a loop boundary. With a span of 1, going to 2 from 2.5
    // shows the end of loop 1, while going there from 1.5 shows the start of loop 2.
    MoveTo(seconds, TweenMove::Jump, seconds < m_total);
    if (Aborted(epoch) || m_complete)
        return;
    if (andPlay && !m_playing)
        m_playPending = true;
    m_playing = andPlay;
}

void Tween::Complete() {
    if (IsNested() || IsDead() || m_complete)
        return;
    ++m_epoch;
    m_delayDone = true;
    const uint64_t epoch = ChainEpoch();
    if (!m_started) {
        StartUp(TweenMove::Jump);
        if (Aborted(epoch))
            return;
    }
    if (m_loops >= 0) {
        MoveTo(FullSpan(), TweenMove::Jump, false);
        return;
    }
    // Looping forever: stand at the end of the current loop.
    m_local = Span();
    m_total = static_cast<double>(m_loop + 1) * Span();
    Render(m_loop, m_local, TweenMove::Jump);
    if (Aborted(epoch))
        return;
    Fire(onUpdate);
    if (Aborted(epoch))
        return;
    FinishCompletion(false, TweenMove::Jump, epoch);
}

void Tween::Kill(bool complete) {
    if (IsNested() || m_killed)
        return;
    if (complete) {
        Complete();
        // Complete() may have auto-killed the tween, in which case onKill has already fired.
        if (m_killed)
            return;
    }
    // Set before onKill runs, so a Kill from inside that callback returns at once.
    m_killed = true;
    m_playing = false;
    NotifyTweenKilled(m_id);
    Fire(onKill);
}

// Unlike Kill, this also works on legs of a sequence.
void Tween::KillSilently() {
    if (m_killed)
        return;
    m_killed = true;
    m_playing = false;
    NotifyTweenKilled(m_id);
}

void PropertyTween::Render(int64_t loop, double local, TweenMove move) {
    double u = local / Span();
    // Mirrored before easing, so odd loops retrace the same curve: a quarter into loop 1 is drawn
    // exactly like three quarters into loop 0.
    if (m_loopType == LoopType::Yoyo && loop % 2 != 0)
        u = 1.0 - u;
    const float raw = static_cast<float>(std::clamp(u, 0.0, 1.0));
    Apply(m_loopType == LoopType::Incremental ? loop : 0, EvaluateEase(m_ease, raw), raw,
          move == TweenMove::Play);
}

} // namespace platform
