#pragma once
// Turns timeline signals arriving at its object into method calls by name ("cutscene-finish" -> OnFinish),
// on its own object or on another one. A signal no receiver maps is called as a method of its own name.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {

struct SignalReaction {
    std::string signal;
    std::string method;
    Ref<GameObject> target; // empty: the receiver's own object
    void VisitFields(FieldVisitor& v) {
        v.Field("signal", signal);
        v.Field("method", method);
        v.Field("target", target);
    }
};

class SignalReceiver final : public Component {
public:
    std::vector<SignalReaction> reactions;

    void AddReaction(std::string signal, std::string method, GameObject* target = nullptr);

    // Delivers a signal to an object through SendMessage: to the methods its receivers map the signal to,
    // or, when none maps it, to the method named like the signal. Returns the number of calls made.
    static int Deliver(GameObject& object, const std::string& signal);

    void VisitFields(FieldVisitor& visitor) override;
};

} // namespace platform
