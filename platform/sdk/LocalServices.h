#pragma once
// Desktop stand-ins of the consent, analytics, attribution, push, review, update and notification services.
// They log each call, answer through the frame loop as the real services would, and behave as the settings
// say (consent required or not, an update available or not, a review flow that fails).
#include <filesystem>
#include <map>
#include <vector>

#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/AppOpenAds.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/StoreServices.h"

namespace platform {

class LocalConsent final : public ConsentService {
public:
    explicit LocalConsent(const SdkSettings& s);
    void RequestInfoUpdate(Done done) override;
    void LoadAndShowFormIfRequired(Done done) override;
    bool CanRequestAds() const override;

private:
    bool m_required, m_error, m_canRequestAds;
    bool m_formShown = false;
};

// Events go to the run's event file with their parameters in order.
class LocalAnalytics final : public AnalyticsService {
public:
    explicit LocalAnalytics(bool available) : m_available(available) {}
    void CheckDependencies(std::function<void(bool)> done) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;

private:
    bool m_available;
};

class LocalAttribution final : public AttributionService {
public:
    void SetHost(const std::string& host, const std::string& prefix) override;
    void SetDebug(bool on) override;
    void Init(const std::string& devKey, const std::string& appId, ConversionListener listener) override;
    void Start() override;
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
    void LogAdRevenue(const AdRevenue& revenue) override;

private:
    ConversionListener m_listener;
    bool m_started = false;
};

// Hands out one local registration token once someone listens.
class LocalPush final : public PushService {
public:
    void OnTokenReceived(std::function<void(const std::string&)> handler) override;
    void OnMessageReceived(std::function<void(const PushMessage&)> handler) override;

private:
    std::function<void(const PushMessage&)> m_message;
};

class LocalReview final : public ReviewService {
public:
    // `failure`: "", "request" or "launch".
    explicit LocalReview(std::string failure) : m_failure(std::move(failure)) {}
    void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, const std::string&)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(const std::string&)> done) override;

private:
    std::string m_failure;
};

class LocalUpdate final : public UpdateService {
public:
    explicit LocalUpdate(const SdkSettings& s)
        : m_available(s.updateAvailable), m_fails(s.updateCheckFails) {}
    void GetUpdateInfo(std::function<void(std::optional<UpdateInfo>, const std::string&)> done) override;
    void StartUpdate(const std::optional<UpdateInfo>& info, const UpdateOptions& options,
                     std::function<void(bool)> done) override;
    void CompleteUpdate(std::function<void(bool)> done) override;

private:
    bool m_available, m_fails;
};

// Scheduled notifications are kept in "notifications.json" in the data folder, so a later start finds them.
class LocalNotifications final : public NotificationService {
public:
    explicit LocalNotifications(std::filesystem::path dataDir);
    void RegisterChannel(const NotificationChannel& channel) override;
    NotificationStatus Status(int id) const override;
    void Schedule(int id, const LocalNotification& notification, const std::string& channelId) override;

    const LocalNotification* Find(int id) const;
    // The first delivery of a repeating notification at or after `now` (seconds since 1970 UTC): a first
    // fire time already past moves on by whole repeat intervals.
    static double NextDelivery(const LocalNotification& n, double now);

private:
    void Save() const;
    std::filesystem::path m_file;
    std::map<std::string, NotificationChannel> m_channels;
    std::map<int, LocalNotification> m_scheduled;
};

} // namespace platform
