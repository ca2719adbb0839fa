/*
 * Settles the SDK settings for a run, hands them over together with the remote configuration
 * service, then installs callbacks that report live state as JSON. The callbacks look their
 * objects up when called, and share the notice list with the event subscription.
 */
#include "services/ServicesState.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "core/LocalRemoteConfigService.h"
#include "core/MainController.h"
#include "core/RemoteConfig.h"
#include "platform/app/Runner.h"
#include "platform/app/RunnerOptions.h"
#include "platform/event/Event.h"
#include "platform/log/Log.h"
#include "platform/sdk/AdCard.h"
#include "platform/sdk/Sdk.h"
#include "platform/storage/Storage.h"
#include "services/AdsManager.h"
#include "services/TrackingManager.h"

using namespace platform;

namespace {
std::vector<std::string> s_notices;
Subscription s_noticeSubscription;
} // namespace

void ConfigureServices(const RunnerOptions& o) {
    SdkSettings s =
        SdkSettings::Load(o.dataDir.empty() ? Storage::DefaultDataDir() : std::filesystem::path(o.dataDir));
    // The two ad options are tested for presence, not value, so an explicit fill of 0 still
    // overrides the loaded setting.
    if (o.adsFill)
        s.ads.fill = *o.adsFill;
    if (o.adsLatency)
        s.ads.latency = *o.adsLatency;
    if (!o.remoteConfig.empty())
        s.remoteFile = o.remoteConfig;
    // In a window the player closes the advertisement card.
    s.ads.autoClose = Runner::IsHeadless();
    Log::Info("sdk", "Simulated ad network: fill {0}, latency {1} s", s.ads.fill, s.ads.latency);
    // The settings are moved away here, so the log line has to read them first.
    Sdk::Configure(std::move(s));
    RemoteConfig::SetService(std::make_shared<LocalRemoteConfigService>());

    s_notices.clear();
    s_noticeSubscription =
        MainController::noticeEvent.Add([](const std::string& m) { s_notices.push_back(m); });
    Runner::SetStateField("ads", [] {
        nlohmann::json j = nlohmann::json::object();
        // Without a manager "ready" and "shown" are left out rather than reported as false or 0.
        if (AdsManager* ads = AdsManager::api()) {
            j["ready"] = ads->ready();
            j["shown"] = ads->Shown();
        }
        j["notices"] = s_notices;
        j["cardShowing"] = AdCard::Current() != nullptr;
        return j;
    });
    Runner::SetStateField("analytics", [] {
        nlohmann::json j = nlohmann::json::object();
        j["file"] = Sdk::Journal().File().string();
        j["sent"] = Sdk::Journal().Lines().size();
        // Instance() does not create the manager, so taking a summary has no side effect on it.
        if (TrackingManager* t = TrackingManager::Instance())
            j["queued"] = t->AnalyticsQueue().size();
        return j;
    });
    Runner::SetTraceField("adCard", [] {
        AdCard* card = AdCard::Current();
        // A null value marks the absence of a card, which keeps it apart from a card with 0 left.
        return card ? nlohmann::json(card->Remaining()) : nlohmann::json();
    });
}
