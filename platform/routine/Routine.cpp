/*
 * Schedules coroutine bodies as shared RoutineState records. Start moves a body into a new state,
 * lists it and runs it through Resume. At a wait the awaiter writes a wait kind and target into
 * that state, and the phase serving that kind calls Resume again once the target is met. Finish
 * destroys the coroutine frame and marks the state, and Compact erases marked states after a
 * phase's loop. Nothing here locks, so calls must come from one thread.
 */
#include "platform/routine/Routine.h"

#include <algorithm>
#include <unordered_map>

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/time/Time.h"

namespace platform {
namespace {
struct Scheduler {
    std::vector<std::shared_ptr<RoutineState>> states;
    // Unfinished routines by owner, in start order: stopping an owner's routines costs only its own.
    std::unordered_map<const Component*, std::vector<std::shared_ptr<RoutineState>>> byOwner;
    // Each counter goes up as its phase begins; a wait stores the value it saw and is ready once
    // the counter has passed it.
    int64_t physicsSteps = 0;
    int64_t endOfFramePhases = 0;
    bool dirty = false;
};
Scheduler& S() {
    // Never destroyed: objects freed during process exit may still reach it.
    static Scheduler* s = new Scheduler();
    return *s;
}

// Keys are bare addresses, so a finished routine must leave the index: a later component at the
// same address would otherwise find it under its own key.
void Unindex(RoutineState& st) {
    if (!st.ownerKey)
        return;
    auto& s = S();
    auto it = s.byOwner.find(st.ownerKey);
    st.ownerKey = nullptr;
    if (it == s.byOwner.end())
        return;
    std::erase_if(it->second, [&st](const std::shared_ptr<RoutineState>& p) { return p.get() == &st; });
    if (it->second.empty())
        s.byOwner.erase(it);
}

// Must not run while the body executes: destroying a coroutine frame that is not suspended is
// undefined behaviour.
void Finish(RoutineState& st) {
    Unindex(st);
    if (st.handle) {
        st.handle.promise().state.reset();
        st.handle.destroy();
        st.handle = {};
    }
    st.finished = true;
    st.predicate = nullptr;
    S().dirty = true;
}

bool GuardsAlive(const RoutineState& st) {
    if (st.hasOwner && !st.owner)
        return false;
    for (auto& g : st.guards)
        if (!g.GetObject())
            return false;
    return true;
}

// Runs the body until its next wait; keeps the state alive across the resume.
void Resume(const std::shared_ptr<RoutineState>& sp) {
    RoutineState& st = *sp;
    if (st.finished)
        return;
    if (st.stopped || !GuardsAlive(st)) {
        Finish(st);
        return;
    }
    // Cleared before the resume because the body's next co_await fills them in; clearing
    // afterwards would wipe the new wait.
    st.wait = WaitKind::None;
    st.predicate = nullptr;
    st.executing = true;
    st.handle.resume();
    st.executing = false;
    if (st.handle.done() || st.stopped)
        Finish(st);
}

void Compact() {
    auto& s = S();
    if (!s.dirty)
        return;
    std::erase_if(s.states, [](const std::shared_ptr<RoutineState>& st) { return st->finished; });
    s.dirty = false;
}

// EndOfFrame and AfterPhysicsStep fall to the default and wait for their own phases. After a
// WaitAwaiter, the frame > waitFrame test holds even a zero-second wait or an already true
// predicate until the next frame. An empty predicate counts as met.
bool FramePhaseReady(RoutineState& st, int64_t frame) {
    switch (st.wait) {
    case WaitKind::NextFrame:
        return frame > st.waitFrame;
    case WaitKind::Frames:
        return frame >= st.waitFrame + st.framesLeft;
    case WaitKind::Seconds:
        return frame > st.waitFrame && Time::time() >= st.until;
    case WaitKind::RealSeconds:
        return frame > st.waitFrame && Time::unscaledTime() >= st.until;
    case WaitKind::Until:
        return frame > st.waitFrame && (!st.predicate || st.predicate());
    case WaitKind::While:
        return frame > st.waitFrame && (!st.predicate || !st.predicate());
    default:
        return false;
    }
}
} // namespace

// Returning normally lets the coroutine reach its final suspend point, so Resume sees it done and
// finishes it. A parent waiting on it then carries on as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine", "A routine failed: {0}", e.what());
    } catch (...) {
        Log::Error("routine", "A routine failed with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle)
            m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle)
        m_handle.destroy();
}

// Consumes this Routine: the child becomes a scheduled routine of its own, and the parent waits by
// polling its handle. Storing the previous frame passes FramePhaseReady's frame test at once: in
// frame 10 it stores 9, so the phase of frame 10 may already resume the parent.
bool Routine::await_suspend(Handle waiting) {
    auto parent = waiting.promise().state;
    Component* owner = parent && parent->hasOwner ? parent->owner.Get() : nullptr;
    RoutineHandle child = Routines::Start(owner, std::move(*this));
    if (!child.running())
        return false; // finished synchronously: carry on at once
    if (parent) {
        parent->wait = WaitKind::Until;
        parent->waitFrame = Time::frameCount() - 1; // may resume in this frame's phase if the child ends
        parent->predicate = [child] { return !child.running(); };
    }
    return true;
}

bool RoutineHandle::running() const {
    auto s = m_state.lock();
    return s && !s->finished && !s->stopped && GuardsAlive(*s);
}

RoutineHandle& RoutineHandle::BindTo(const RefBase& guard) {
    if (auto s = m_state.lock())
        s->guards.push_back(guard);
    return *this;
}

void RoutineHandle::Stop() {
    auto s = m_state.lock();
    if (!s || s->finished)
        return;
    // A body that stops itself is still running, so it is just flagged; Resume finishes it at its
    // next suspension.
    s->stopped = true;
    if (!s->executing)
        Finish(*s);
}

bool RoutineHandle::await_suspend(Routine::Handle waiting) {
    if (auto parent = waiting.promise().state) {
        RoutineHandle self = *this;
        parent->wait = WaitKind::Until;
        parent->waitFrame = Time::frameCount() - 1;
        parent->predicate = [self] { return !self.running(); };
    }
    return true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) const {
    auto st = h.promise().state;
    if (!st)
        return;
    st->wait = kind;
    st->waitFrame = Time::frameCount();
    switch (kind) {
    case WaitKind::Frames:
        // Frames(3) begun in frame 10 is ready in frame 13.
        st->framesLeft = amount < 1 ? 1 : int64_t(amount);
        break;
    case WaitKind::Seconds:
        st->until = Time::time() + amount;
        break;
    case WaitKind::RealSeconds:
        st->until = Time::unscaledTime() + amount;
        break;
    case WaitKind::Until:
    case WaitKind::While:
        st->predicate = predicate;
        break;
    case WaitKind::AfterPhysicsStep:
        st->physicsStepsAtWait = S().physicsSteps;
        break;
    case WaitKind::EndOfFrame:
        // Here waitFrame holds a phase count, not a frame: a wait begun during phase 7 stores 7
        // and is ready in phase 8.
        st->waitFrame = S().endOfFramePhases;
        break;
    default:
        break;
    }
}

RoutineHandle Routines::Start(Component* owner, Routine routine) {
    if (!routine.Valid())
        return {};
    auto st = std::make_shared<RoutineState>();
    st->handle = routine.Release();
    // Set before the first resume, since awaiters reach the state through the promise; without it
    // a wait would be recorded nowhere.
    st->handle.promise().state = st;
    if (owner) {
        st->owner = owner;
        st->hasOwner = true;
        st->ownerKey = owner;
        S().byOwner[owner].push_back(st);
    }
    S().states.push_back(st);
    RoutineHandle h{std::weak_ptr<RoutineState>(st)};
    Resume(st);
    return h;
}

void Routines::StopAllOf(const Component* owner) {
    if (!owner)
        return;
    auto it = S().byOwner.find(owner);
    if (it == S().byOwner.end())
        return;
    // Copy: finishing a routine destroys its frame, whose locals may start or stop others.
    auto states = it->second;
    for (auto& st : states) {
        if (st->finished)
            continue;
        st->stopped = true;
        if (!st->executing)
            Finish(*st);
    }
}

void Routines::ResumeFramePhase() {
    int64_t frame = Time::frameCount();
    // The copy keeps the loop valid while resumed bodies start routines, which grows the list;
    // those newcomers get their turn in a later phase.
    auto states = S().states;
    for (auto& st : states) {
        if (st->finished || st->executing)
            continue;
        if (FramePhaseReady(*st, frame))
            Resume(st);
    }
    Compact();
}

void Routines::ResumeEndOfFrame() {
    int64_t phase = ++S().endOfFramePhases;
    auto states = S().states;
    for (auto& st : states) {
        if (st->finished || st->executing || st->wait != WaitKind::EndOfFrame)
            continue;
        if (st->waitFrame < phase)
            Resume(st);
    }
    Compact();
}

void Routines::EndOrphaned() {
    // Copy: finishing a routine destroys its frame, whose locals may start or stop others.
    auto states = S().states;
    for (auto& st : states)
        if (!st->finished && !st->executing && !GuardsAlive(*st))
            Finish(*st);
    Compact();
}

void Routines::ResumeAfterPhysicsStep() {
    int64_t step = ++S().physicsSteps;
    auto states = S().states;
    for (auto& st : states) {
        if (st->finished || st->executing || st->wait != WaitKind::AfterPhysicsStep)
            continue;
        if (st->physicsStepsAtWait < step)
            Resume(st);
    }
    Compact();
}

size_t Routines::RunningCount() {
    size_t n = 0;
    for (auto& st : S().states)
        n += !st->finished;
    return n;
}

void Routines::ResetForTests() {
    auto states = S().states;
    for (auto& st : states)
        if (!st->finished && !st->executing)
            Finish(*st);
    S().states.clear();
    S().byOwner.clear();
    S().physicsSteps = 0;
    S().endOfFramePhases = 0;
    // Cleared after the loop, because Finish sets it.
    S().dirty = false;
}

} // namespace platform
