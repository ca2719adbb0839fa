#pragma once
// An explicit finite state machine: states with entry and exit actions and the triggers each one permits. The
// hero's control state (Other, Hurt, Fight, Dash, Lock) runs on it. Triggers are any comparable type: an
// enum, or strings built by concatenation ("OtherDash").
//
// Rules kept:
// - an undeclared trigger is ignored (Fire returns false, nothing runs);
// - a transition runs the old state's exit actions, then the new state's entry actions;
// - re-entering the current state runs its entry actions only, no exit;
// - a request made inside an entry or exit action never runs inline: it waits until the running transition
// has
//   finished (its entry included) and then runs, in request order, before the outermost call returns. So a
//   request made while entering Hurt wins (Hurt -> Lock ends in Lock), and one made while exiting never exits
//   the same state twice. Such a request is checked against the state it will find when its turn comes.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

template <class TState, class TTrigger = TState> class StateMachine {
public:
    using Action = std::function<void()>;

    class StateConfiguration {
    public:
        explicit StateConfiguration(TState state) : m_state(std::move(state)) {}

        StateConfiguration& OnEntry(Action action) {
            m_entry.push_back(std::move(action));
            return *this;
        }
        StateConfiguration& OnExit(Action action) {
            m_exit.push_back(std::move(action));
            return *this;
        }
        // Firing `trigger` in this state moves to `target` (declaring it again replaces the target).
        StateConfiguration& Permit(TTrigger trigger, TState target) {
            for (auto& [t, s] : m_permits) {
                if (t == trigger) {
                    s = std::move(target);
                    return *this;
                }
            }
            m_permits.emplace_back(std::move(trigger), std::move(target));
            return *this;
        }
        // Firing `trigger` re-enters this state: entry actions again, no exit.
        StateConfiguration& PermitReentry(TTrigger trigger) { return Permit(std::move(trigger), m_state); }

    private:
        friend class StateMachine;
        TState m_state;
        std::vector<Action> m_entry;
        std::vector<Action> m_exit;
        std::vector<std::pair<TTrigger, TState>> m_permits;
    };

    // Stands in `initial` without entering it; Start() runs its entry actions.
    explicit StateMachine(TState initial) : m_state(std::move(initial)) {}
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    StateConfiguration& Configure(const TState& state) {
        if (StateConfiguration* c = Find(state))
            return *c;
        m_states.push_back(std::make_unique<StateConfiguration>(state));
        return *m_states.back();
    }

    // Enters the initial state (once); requests made by its entry actions follow the usual rules.
    void Start() {
        if (m_started)
            return;
        m_started = true;
        m_projected = m_state;
        Run([this] { RunActions(m_state, &StateConfiguration::m_entry); });
    }

    // Moves along the trigger the current state permits; false (and nothing runs) when it permits none.
    bool Fire(const TTrigger& trigger) {
        std::optional<TState> target = TargetOf(Pending(), trigger);
        if (!target)
            return false;
        Enqueue(std::move(*target));
        return true;
    }

    // Moves to `to` when some trigger of the current state leads there; requesting the current state
    // re-enters it whether or not a re-entry is declared (a repeated hit re-runs Hurt's entry).
    bool Request(const TState& to) {
        const TState& from = Pending();
        if (!(to == from) && !Leads(from, to))
            return false;
        Enqueue(to);
        return true;
    }

    // Whether Fire(trigger) would be accepted now (inside an action: by the state the request would find).
    bool CanFire(const TTrigger& trigger) const { return TargetOf(Pending(), trigger).has_value(); }

    const TState& State() const { return m_state; }
    bool IsInState(const TState& state) const { return m_state == state; }

private:
    StateConfiguration* Find(const TState& state) const {
        for (const auto& c : m_states)
            if (c->m_state == state)
                return c.get();
        return nullptr;
    }

    // The state the next request will start from: the current one, or where the queued work will leave it.
    const TState& Pending() const { return m_busy ? m_projected : m_state; }

    std::optional<TState> TargetOf(const TState& from, const TTrigger& trigger) const {
        if (const StateConfiguration* c = Find(from))
            for (const auto& [t, s] : c->m_permits)
                if (t == trigger)
                    return s;
        return std::nullopt;
    }

    bool Leads(const TState& from, const TState& to) const {
        if (const StateConfiguration* c = Find(from))
            for (const auto& permit : c->m_permits)
                if (permit.second == to)
                    return true;
        return false;
    }

    void Enqueue(TState to) {
        m_projected = to;
        m_queue.push_back(std::move(to));
        if (!m_busy)
            Run([] {});
    }

    template <class F> void Run(F&& first) {
        m_busy = true;
        first();
        while (!m_queue.empty()) {
            TState to = std::move(m_queue.front());
            m_queue.pop_front();
            Transition(to);
        }
        m_busy = false;
    }

    void Transition(const TState& to) {
        if (!(to == m_state)) {
            RunActions(m_state, &StateConfiguration::m_exit);
            m_state = to;
        }
        RunActions(to, &StateConfiguration::m_entry);
    }

    void RunActions(const TState& state, std::vector<Action> StateConfiguration::*list) {
        StateConfiguration* c = Find(state);
        if (c == nullptr)
            return;
        // By index, on copies: an action may configure more actions.
        for (size_t i = 0; i < (c->*list).size(); ++i) {
            Action action = (c->*list)[i];
            if (action)
                action();
        }
    }

    TState m_state;
    TState m_projected = m_state;
    std::vector<std::unique_ptr<StateConfiguration>> m_states;
    std::deque<TState> m_queue;
    bool m_busy = false;
    bool m_started = false;
};

} // namespace platform
