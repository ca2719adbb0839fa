#pragma once
// Events of interface widgets (a button's onClick, a toggle's onValueChanged): closures added by code plus
// bindings written in layout data, each a target object, a method name registered for messages and an
// optional fixed argument. Closures run first, then the bindings in data order.
#include <any>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/event/Event.h"
#include "platform/scene/Object.h"

namespace platform {

class GameObject;
class FieldVisitor;

struct MethodBinding {
    Ref<GameObject> target;
    std::string method;
    // null: the event's own value is passed (or nothing for events without one); otherwise this value,
    // converted to the receiver's parameter type (whole number, number, text, true/false).
    nlohmann::json argument;

    // Calls the method on every receiver of the target; false when the target is gone or nothing received.
    bool Invoke(const std::any& eventValue = {}) const;
    void VisitFields(FieldVisitor& v);
};

template <class... A> class UiEvent : public Event<A...> {
public:
    static_assert(sizeof...(A) <= 1, "interface events carry at most one value");
    std::vector<MethodBinding> bindings;

    void Invoke(A... args) const {
        this->Raise(args...);
        // A binding may destroy or rebuild this widget: iterate over a copy.
        std::vector<MethodBinding> copy = bindings;
        for (const MethodBinding& b : copy) {
            if constexpr (sizeof...(A) == 1) {
                b.Invoke(std::any(args...));
            } else {
                b.Invoke();
            }
        }
    }
    bool HasListeners() const { return this->HasSubscribers() || !bindings.empty(); }
};

} // namespace platform
