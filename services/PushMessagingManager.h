#pragma once
// Push messaging: listens for the registration token and for messages once the analytics services are up.
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

class PushMessagingManager : public platform::Component {
public:
    void Awake() override;
    void Start() override;

private:
    platform::Routine IStart();
};
