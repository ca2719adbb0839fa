/*
 * Configures and starts the attribution SDK when SystemController raises initAttributionEvent.
 * Awake only subscribes; OnInit then sets the host and debug mode, hands over the keys and the
 * listener, and starts the service last. Conversion answers are written to the log and change
 * nothing in the game.
 */
#include "services/AttributionManager.h"

#include "core/SystemController.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

namespace {
constexpr const char* TAG = "attribution";
} // namespace

void AttributionManager::Awake() {
    Scene::Get().MarkPersistent(&gameObject().root());
    Listen(SystemController::initAttributionEvent, [this] { OnInit(); });
}

void AttributionManager::VisitFields(FieldVisitor& v) {
    v.Field("devKey", devKey);
    v.Field("appID", appID);
    v.Field("isDebug", isDebug);
    v.Field("getConversionData", getConversionData);
}

void AttributionManager::OnInit() {
    AttributionService& sdk = Sdk::Attribution();
    sdk.SetHost(Sdk::Settings().attributionHost, "");
    sdk.SetDebug(isDebug);
    ConversionListener listener;
    // With the setting off the listener is still passed to Init, but its callbacks stay empty.
    if (getConversionData) {
        listener.conversionData = [](const std::string& d) {
            Log::Info(TAG, "didReceiveConversionData {0}", d);
        };
        listener.conversionDataFailed = [](const std::string& e) {
            Log::Info(TAG, "didReceiveConversionDataWithError {0}", e);
        };
        listener.appOpenAttribution = [](const std::string& d) {
            Log::Info(TAG, "onAppOpenAttribution {0}", d);
        };
        listener.appOpenAttributionFailed = [](const std::string& e) {
            Log::Info(TAG, "onAppOpenAttributionFailure {0}", e);
        };
    }
    // The two values fall back separately: an empty devKey takes the one from the service
    // settings, an empty appID takes this application's own id.
    sdk.Init(devKey.empty() ? Sdk::Settings().attributionDevKey : devKey,
             appID.empty() ? Device::ApplicationId() : appID, std::move(listener));
    sdk.Start();
}
