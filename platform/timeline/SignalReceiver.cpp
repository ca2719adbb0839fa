/*
 * Collects the reactions of an object's receivers to a signal, then sends each one as a message,
 * falling back to a message named like the signal.
 */
#include "platform/timeline/SignalReceiver.h"

#include "platform/message/Message.h"
#include "platform/scene/GameObject.h"

namespace platform {

void SignalReceiver::AddReaction(std::string signal, std::string method, GameObject* target) {
    reactions.push_back({std::move(signal), std::move(method), Ref<GameObject>(target)});
}

int SignalReceiver::Deliver(GameObject& object, const std::string& signal) {
    if (!object.activeInHierarchy())
        return 0;
    // Gather first: a called method may change the receivers.
    std::vector<std::pair<Ref<GameObject>, std::string>> calls;
    bool mapped = false;
    for (SignalReceiver* r : object.GetComponents<SignalReceiver>()) {
        if (!r->enabled())
            continue;
        for (const SignalReaction& re : r->reactions) {
            if (re.signal != signal)
                continue;
            // Set even when the target later proves gone, so a mapped signal whose targets no
            // longer resolve returns 0 instead of falling back to its own name.
            mapped = true;
            calls.emplace_back(re.target.IsSet() ? re.target : Ref<GameObject>(&object), re.method);
        }
    }
    if (!mapped)
        return SendMessage(object, signal);
    int delivered = 0;
    // Refs are resolved only here, so a target that yields null by its turn is skipped and not
    // counted.
    for (auto& [target, method] : calls)
        if (GameObject* g = target.Get())
            delivered += SendMessage(*g, method, {}, SendMode::Required);
    return delivered;
}

void SignalReceiver::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("reactions", reactions);
}

} // namespace platform
