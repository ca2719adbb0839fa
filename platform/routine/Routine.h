#pragma once
// Timed routines: C++20 coroutines owned by a component. A routine body runs synchronously up to its first
// wait when started, then resumes in the frame phase its wait names. Routines end with their owner (its
// destruction or deactivation), by handle, or all at once; a stopped routine never runs past its wait.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Object.h"

namespace platform {

class Component;
struct RoutineState;

enum class WaitKind {
    None,
    NextFrame,
    Frames,
    Seconds,
    RealSeconds,
    Until,
    While,
    EndOfFrame,
    AfterPhysicsStep
};

// The coroutine type of every routine body: `Routine IDelay() { co_await Seconds(1); ... }`.
class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    bool Valid() const { return bool(m_handle); }
    Handle Release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }

    // `co_await Other()` inside a routine runs Other on the same owner and waits for it to finish.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle waiting);
    void await_resume() const noexcept {}

private:
    Handle m_handle;
};

// Weak handle to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : m_state(std::move(s)) {}
    bool running() const;
    // Cancels the routine when the bound object is destroyed: from then on it is no longer running and its
    // body never resumes.
    RoutineHandle& BindTo(const RefBase& guard);
    void Stop();
    bool operator==(const RoutineHandle& o) const {
        return !m_state.owner_before(o.m_state) && !o.m_state.owner_before(m_state);
    }

    // `co_await handle` waits until that routine has finished.
    bool await_ready() const noexcept { return !running(); }
    bool await_suspend(Routine::Handle waiting);
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineState> m_state;
};

struct RoutineState {
    Routine::Handle handle;
    Ref<Component> owner;
    bool hasOwner = false;
    // The owner as it was at the start: the key of the scheduler's index by owner.
    const Component* ownerKey = nullptr;
    WaitKind wait = WaitKind::None;
    int64_t waitFrame = 0;  // frame the wait began
    int64_t framesLeft = 0; // Frames(n)
    double until = 0;       // Seconds/RealSeconds target time
    std::function<bool()> predicate;
    int64_t physicsStepsAtWait = 0;
    std::vector<RefBase> guards;
    bool finished = false;
    bool stopped = false;
    bool executing = false;
};

// Awaitables.
struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
// Resumes exactly n frames later (n <= 0 behaves as 1).
inline WaitAwaiter Frames(int n) {
    return {WaitKind::Frames, double(n), {}};
}
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
inline WaitAwaiter AfterPhysicsStep() {
    return {WaitKind::AfterPhysicsStep, 0, {}};
}
// Scaled seconds: stands still at time scale 0. A wait of 0 or less resumes next frame.
inline WaitAwaiter Seconds(double s) {
    return {WaitKind::Seconds, s, {}};
}
// Real seconds: runs on at time scale 0.
inline WaitAwaiter RealSeconds(double s) {
    return {WaitKind::RealSeconds, s, {}};
}
inline WaitAwaiter Until(std::function<bool()> pred) {
    return {WaitKind::Until, 0, std::move(pred)};
}
inline WaitAwaiter While(std::function<bool()> pred) {
    return {WaitKind::While, 0, std::move(pred)};
}
// Waits for anything with IsDone() held by shared pointer (asset loads, instantiations, SDK flows).
template <class Op> WaitAwaiter Await(std::shared_ptr<Op> op) {
    return Until([op] { return !op || op->IsDone(); });
}

// The scheduler the frame loop drives.
class Routines {
public:
    // Starts a body owned by `owner` (null = no owner: ends only by handle or reset).
    static RoutineHandle Start(Component* owner, Routine routine);
    static void StopAllOf(const Component* owner);
    static void Stop(RoutineHandle& h) { h.Stop(); }

    // Frame phases.
    static void ResumeFramePhase();
    static void ResumeEndOfFrame();
    // After a step that moved the physics world (not after fixed steps that left it where it was).
    static void ResumeAfterPhysicsStep();
    // Ends the routines whose owner or bound object died this frame (the frame loop calls it after the
    // destroy pass, so locals of their bodies are released at the death, not at the end of their wait).
    static void EndOrphaned();

    static size_t RunningCount();
    static void ResetForTests();
};

} // namespace platform
