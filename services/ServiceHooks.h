#pragma once
// Connects the game's flows to the services: installs the advertising and analytics entries the core and
// the level call through (CoreHooks, LevelServiceHooks). Sits first on the loading screen, so the first
// event of the run already reaches the analytics queues.
#include "platform/scene/Component.h"

class ServiceHooks : public platform::Component {
public:
    void Awake() override;

    static void Install();
};
