/*
 * Declares abstract services that keep callers independent of a particular store or notification
 * system. Results come back through callbacks, and some feed the next call: the ReviewInfo from a
 * request is what launching the review takes, and the UpdateInfo from a query can be handed to
 * StartUpdate. Notifications are instead addressed by a caller-chosen number, used both to
 * schedule one and to ask for its status.
 */
#pragma once
// The app store's in-app review and in-app update, push messaging and local notifications. Callbacks
// arrive on the main thread at the start of a frame.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {

struct ReviewInfo {
    std::string id;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    // `error` names the failure; empty on success.
    virtual void
    RequestReviewFlow(std::function<void(std::optional<ReviewInfo> info, const std::string& error)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info,
                                  std::function<void(const std::string& error)> done) = 0;
};

struct UpdateInfo {
    // The defaults describe the case without an update, so an implementation has to fill in both
    // fields when it finds one.
    bool updateAvailable = false;
    int availableVersion = 0;
};
struct UpdateOptions {
    bool immediate = true;
    bool allowAssetPackDeletion = false;
};

class UpdateService {
public:
    virtual ~UpdateService() = default;
    virtual void
    GetUpdateInfo(std::function<void(std::optional<UpdateInfo> info, const std::string& error)> done) = 0;
    // `info` may be nullopt, the same value GetUpdateInfo can deliver, so implementations must
    // handle a start without update details.
    virtual void StartUpdate(const std::optional<UpdateInfo>& info, const UpdateOptions& options,
                             std::function<void(bool ok)> done) = 0;
    virtual void CompleteUpdate(std::function<void(bool ok)> done) = 0;
};

struct PushMessage {
    std::string from;
    std::map<std::string, std::string> data;
};

class PushService {
public:
    virtual ~PushService() = default;
    virtual void OnTokenReceived(std::function<void(const std::string& token)> handler) = 0;
    virtual void OnMessageReceived(std::function<void(const PushMessage& message)> handler) = 0;
};

struct NotificationChannel {
    std::string id, name, description;
    int importance = 3;
};
struct LocalNotification {
    std::string title, text;
    // The default is the epoch itself, a moment long past, so callers need to set a time for a
    // future notification.
    double fireTime = 0;       // seconds since 1970 UTC
    double repeatInterval = 0; // seconds; 0: once
};
enum class NotificationStatus { Unknown, Scheduled, Delivered };

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual NotificationStatus Status(int id) const = 0;
    virtual void Schedule(int id, const LocalNotification& notification, const std::string& channelId) = 0;
};

} // namespace platform
