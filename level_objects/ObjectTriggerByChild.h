#pragma once
// A gate that waits for a list of level objects (coins, tethers) to be gone, then sends its key once.
#include <string>
#include <vector>

#include "platform/scene/Component.h"

class ObjectTriggerByChild : public platform::Component {
public:
    std::string m_key;
    std::vector<platform::Ref<platform::GameObject>> m_childs;

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
};
