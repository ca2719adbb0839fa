#pragma once
// The app store's in-app update: the check after the first home view, and the immediate update the update
// popup asks for.
#include <optional>

#include "platform/scene/Component.h"
#include "platform/sdk/StoreServices.h"

class InAppUpdateManager : public platform::Component {
public:
    // The last instance made.
    static InAppUpdateManager* instance();

    // The update information of the last successful check.
    std::optional<platform::UpdateInfo> m_info;

    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;

    void OnInit();
    void OnDoUpdate();
};
