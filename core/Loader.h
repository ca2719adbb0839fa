#pragma once
// Starts the store-update check one second after the first home view is ready.
#include "core/GameEnums.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

class Loader : public platform::Component {
public:
    void Awake() override;
    void OnSceneReady(SceneType sceneType);

private:
    platform::Routine ILoad();
    platform::Subscription m_readySubscription;
};
