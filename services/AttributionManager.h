#pragma once
// Starts the attribution service when the loading screen asks for it.
#include <string>

#include "platform/scene/Component.h"

class AttributionManager : public platform::Component {
public:
    // Settings; empty designer values take the service settings' ones.
    std::string devKey;
    std::string appID;
    bool isDebug = false;
    bool getConversionData = true;

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void OnInit();
};
