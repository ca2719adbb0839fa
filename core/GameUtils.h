#pragma once
// Small shared helpers: currency texts with the device language's group separator, and the identifiers of
// state-machine transitions ("OtherDash": the source state's name followed by the target's).
#include <cstdint>
#include <string>

#include "platform/fsm/StateMachine.h"
#include "platform/template/FieldVisitor.h"

class GameUtils {
public:
    // "1,234,567" in "en-US", "1.234.567" in "vi" (chosen from the system language).
    static std::string CoinToString(int64_t amount);
    // "vi" for Vietnamese, "en-US" otherwise.
    static std::string GetLanguageString(const std::string& systemLanguage);

    template <class E> static std::string NameOf(E value) {
        return platform::EnumTraits<E>::Info().NameOf(static_cast<int>(value));
    }
    template <class E> static std::string TransitionId(E source, E target) { return NameOf(source) + NameOf(target); }

    // Registers on `source`'s configuration a transition to `target` under the id source + target.
    template <class E>
    static void SetTransition(typename platform::StateMachine<E, std::string>::StateConfiguration& source,
                              E sourceState, E target) {
        source.Permit(TransitionId(sourceState, target), target);
    }
    // Fires the transition from the current state to `target`; one never registered is ignored.
    template <class E> static bool Transition(platform::StateMachine<E, std::string>& machine, E target) {
        return machine.Fire(TransitionId(machine.State(), target));
    }
};
