#pragma once
// A list of keys that level data (an animation or a relay) fires all at once with TriggerDead.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

class TriggerController : public platform::Component {
public:
    std::vector<std::string> deadKeys;

    static void Reflect(platform::TypeBuilder<TriggerController>& b);
    void VisitFields(platform::FieldVisitor& v) override;
    void TriggerDead();
    void SetTriggerDead(std::vector<std::string> keys);
};
