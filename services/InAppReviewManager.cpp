/*
 * Asks the review service for a review flow and, once it has the flow's information, launches it.
 * Both steps answer asynchronously, and a failure in either one goes to DirectlyOpen. The loading
 * indicator is switched through static calls, so it is lowered even if this component has been
 * destroyed in the meantime.
 */
#include "services/InAppReviewManager.h"

#include "core/MainController.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"
#include "services/ServiceInstance.h"
#include "services/TrackingManager.h"

using namespace platform;

namespace {
ServiceInstance<InAppReviewManager> s_instance;
constexpr const char* TAG = "review";
} // namespace

InAppReviewManager* InAppReviewManager::instance() {
    return s_instance.Get();
}

void InAppReviewManager::Awake() {
    Scene::Get().MarkPersistent(&gameObject().root());
    s_instance.Set(this);
}

void InAppReviewManager::OnDestroy(DestroyReason) {
    s_instance.Clear(this);
}

void InAppReviewManager::Rate() {
    MainController::ActiveLoading(true, 0);
    Ref<InAppReviewManager> self(this);
    Sdk::Review().RequestReviewFlow([self](std::optional<ReviewInfo> info, const std::string& error) {
        // Missing information is what marks the request as failed; the launch below is then
        // skipped, so the indicator has to be lowered on this path too.
        if (!info) {
            MainController::ActiveLoading(false, 0);
            if (InAppReviewManager* m = self.Get())
                m->DirectlyOpen();
            Log::Info(TAG, "InAppReviewManager - Android review fail:{0}", error);
            return;
        }
        Sdk::Review().LaunchReviewFlow(*info, [self](const std::string& launchError) {
            // Here success is told by an empty error text, and only then is the impression
            // tracked.
            if (!launchError.empty()) {
                if (InAppReviewManager* m = self.Get())
                    m->DirectlyOpen();
                Log::Info(TAG, "InAppReviewManager - Android review fail:{0}", launchError);
            } else {
                Log::Info(TAG, "InAppReviewManager - Android review success");
                TrackingManager::Impression("IMPRESSION_IN_APP_REVIEW");
            }
            MainController::ActiveLoading(false, 0);
        });
    });
}

void InAppReviewManager::DirectlyOpen() {
    Log::Info(TAG, "Opening the store page {0}{1}", Sdk::Settings().storePage, Device::ApplicationId());
}
