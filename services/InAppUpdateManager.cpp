/*
 * Links the store's update service to two events of SystemController. The first runs the check,
 * which stores the answer in m_info and raises SystemVariable::updateReady if there is an update;
 * the second lowers that flag and starts the update with the stored information.
 */
#include "services/InAppUpdateManager.h"

#include "core/SystemController.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"
#include "services/ServiceInstance.h"

using namespace platform;

namespace {
ServiceInstance<InAppUpdateManager> s_instance;
constexpr const char* TAG = "update";
} // namespace

InAppUpdateManager* InAppUpdateManager::instance() {
    return s_instance.Get();
}

void InAppUpdateManager::Awake() {
    Scene::Get().MarkPersistent(&gameObject().root());
    s_instance.Set(this);
    Listen(SystemController::initInappUpdateEvent, [this] { OnInit(); });
    Listen(SystemController::doUpdateEvt, [this] { OnDoUpdate(); });
}

void InAppUpdateManager::OnDestroy(DestroyReason) {
    s_instance.Clear(this);
}

void InAppUpdateManager::OnInit() {
    Ref<InAppUpdateManager> self(this);
    Sdk::Update().GetUpdateInfo([self](std::optional<UpdateInfo> info, const std::string& error) {
        InAppUpdateManager* m = self.Get();
        if (!m)
            return;
        if (!info) {
            Log::Info(TAG, "InAppUpdateManager - Check update fail:{0}", error);
            return;
        }
        // Kept even when no update is available, and stored before the flag goes up, so that code
        // acting on updateReady finds the information in place.
        m->m_info = info;
        if (info->updateAvailable)
            SystemVariable::updateReady = true;
    });
}

void InAppUpdateManager::OnDoUpdate() {
    SystemVariable::updateReady = false;
    UpdateOptions options;
    options.immediate = true;
    options.allowAssetPackDeletion = true;
    Sdk::Update().StartUpdate(m_info, options, [](bool) {
        // Asked for from inside the answer to StartUpdate, so completion cannot be requested
        // before the start has been answered.
        Sdk::Update().CompleteUpdate([](bool) { Log::Info(TAG, "InAppUpdateManager - finish update"); });
    });
}
