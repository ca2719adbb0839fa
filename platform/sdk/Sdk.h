#pragma once
// Where game code finds the outside services. Each is an interface; until a test or the start-up sets one,
// the desktop stand-in built from the current settings serves. The stand-ins answer on the main thread
// through the frame loop.
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/AdMediation.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/AppOpenAds.h"
#include "platform/sdk/EventJournal.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/StoreServices.h"

namespace platform {

class Sdk {
public:
    // New settings; services made from the old ones are dropped, so the next use builds fresh ones.
    static void Configure(SdkSettings settings);
    static const SdkSettings& Settings();

    static AdMediation& Ads();
    static AppOpenAds& AppOpen();
    static ConsentService& Consent();
    static AnalyticsService& Analytics();
    static AttributionService& Attribution();
    static PushService& Push();
    static ReviewService& Review();
    static UpdateService& Update();
    static NotificationService& Notifications();

    // Tests and start-up put their own in place.
    static void SetAds(std::shared_ptr<AdMediation> s);
    static void SetAppOpen(std::shared_ptr<AppOpenAds> s);
    static void SetConsent(std::shared_ptr<ConsentService> s);
    static void SetAnalytics(std::shared_ptr<AnalyticsService> s);
    static void SetAttribution(std::shared_ptr<AttributionService> s);
    static void SetPush(std::shared_ptr<PushService> s);
    static void SetReview(std::shared_ptr<ReviewService> s);
    static void SetUpdate(std::shared_ptr<UpdateService> s);
    static void SetNotifications(std::shared_ptr<NotificationService> s);

    // This run's event file, shared by the desktop analytics and attribution.
    static EventJournal& Journal();

    // Runs `fn` at the start of the first frame after `seconds` of real time (0: the next frame). The
    // stand-ins answer through it. Main thread only; other threads hand their answers to Engine::Post.
    static void After(double seconds, std::function<void()> fn);
    // A key or token as a log line may show it: its first four characters and its length.
    static std::string Shorten(const std::string& secret);
};

} // namespace platform
