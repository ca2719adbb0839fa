/*
 * Answers service calls from local settings and records what was asked. Callbacks are queued with
 * Sdk::After(0), so a caller gets its answer in a later frame and not inside its own call. The
 * outcome is worked out at the call and copied into the queued function, which therefore does not
 * need the service object to be alive. Analytics and attribution write to the one shared journal,
 * while notifications keep their own map and rewrite their file when one is scheduled.
 */
#include "platform/sdk/LocalServices.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/device/WallClock.h"
#include "platform/log/Log.h"
#include "platform/sdk/Sdk.h"

namespace platform {
namespace {
constexpr const char* TAG = "sdk";

// Starting from an object makes an empty map come out as {} and not null. The members follow the
// map's key order, not the order the caller added them in.
nlohmann::ordered_json TextParams(const std::map<std::string, std::string>& values) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [k, v] : values)
        params[k] = v;
    return params;
}
} // namespace

// ---- Consent

LocalConsent::LocalConsent(const SdkSettings& s)
    : m_required(s.consentRequired), m_error(s.consentError), m_canRequestAds(s.canRequestAds) {}

void LocalConsent::RequestInfoUpdate(Done done) {
    Log::Info(TAG, "consent: information update requested");
    // Copied so that the queued function does not hold this object, which Sdk::Configure may drop
    // before the answer runs.
    const bool error = m_error;
    Sdk::After(0, [done = std::move(done), error] {
        done(error ? std::optional<std::string>("Consent information could not be updated (local setting)")
                   : std::nullopt);
    });
}

void LocalConsent::LoadAndShowFormIfRequired(Done done) {
    // The desktop form is answered at once with the player's stored choice (the setting).
    if (m_required && !m_formShown) {
        // The form is logged once for each service object; later calls skip it but still get their
        // answer.
        m_formShown = true;
        Log::Info(TAG, "consent: the consent form is shown and answered ({0})",
                  m_canRequestAds ? "advertisements allowed" : "advertisements refused");
    }
    // consentError has no effect here: it fails only the information update, and this step reports
    // no error.
    Sdk::After(0, [done = std::move(done)] { done(std::nullopt); });
}

// The setting is returned as it is, whether or not the update or the form has been requested yet.
bool LocalConsent::CanRequestAds() const {
    return m_canRequestAds;
}

// ---- Analytics and attribution

void LocalAnalytics::CheckDependencies(std::function<void(bool)> done) {
    const bool available = m_available;
    Sdk::After(0, [done = std::move(done), available] { done(available); });
}

void LocalAnalytics::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
    // Each value keeps its own JSON type through the visit. If a name comes twice, the later value
    // replaces the earlier one in the earlier one's place.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const AnalyticsParam& p : params)
        std::visit([&](const auto& v) { json[p.name] = v; }, p.value);
    // The journal is looked up per event, so events sent after a Configure go to the new journal.
    Sdk::Journal().Append("analytics", name, std::move(json));
}

void LocalAttribution::SetHost(const std::string& host, const std::string& prefix) {
    Log::Info(TAG, "attribution: host {0}{1}", prefix, host);
}
void LocalAttribution::SetDebug(bool on) {
    Log::Info(TAG, "attribution: debug {0}", on ? "on" : "off");
}

void LocalAttribution::Init(const std::string& devKey, const std::string& appId,
                            ConversionListener listener) {
    Log::Info(TAG, "attribution: init with developer key {0} for {1}", Sdk::Shorten(devKey), appId);
    // Init has to come before Start. Start looks at the listener once, and a listener stored after
    // that gets no conversion data, because a second Start returns early.
    m_listener = std::move(listener);
}

void LocalAttribution::Start() {
    if (m_started)
        return;
    m_started = true;
    Log::Info(TAG, "attribution: started");
    // The callback is copied out of the listener, so a later Init cannot change the answer already
    // queued. An empty callback queues nothing.
    if (auto cb = m_listener.conversionData)
        Sdk::After(0, [cb] { cb("{\"status\":\"organic\",\"first_launch\":true}"); });
}

void LocalAttribution::SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    Sdk::Journal().Append("attribution", name, TextParams(values));
}

void LocalAttribution::LogAdRevenue(const AdRevenue& r) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["monetization_network"] = r.monetizationNetwork;
    params["mediation_network"] = r.mediationNetwork;
    params["currency"] = r.currency;
    params["amount"] = r.amount;
    // Extras follow the four fixed members. An extra with the same name as one of them, such as
    // "currency", overwrites its value.
    for (const auto& [k, v] : r.extras)
        params[k] = v;
    Sdk::Journal().Append("attribution", "ad_revenue", std::move(params));
}

// ---- Push

void LocalPush::OnTokenReceived(std::function<void(const std::string&)> handler) {
    // The handler is not stored: each call queues one delivery of the token to the handler it was
    // given.
    Sdk::After(0, [handler = std::move(handler)] { handler("local-push-token-0001"); });
}
void LocalPush::OnMessageReceived(std::function<void(const PushMessage&)> handler) {
    m_message = std::move(handler);
}

// ---- Review and update

void LocalReview::RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, const std::string&)> done) {
    Log::Info(TAG, "review: flow requested");
    // Only "request" fails at this step. With "launch" the request succeeds and LaunchReviewFlow
    // reports the failure; with other text both steps succeed.
    const bool fails = m_failure == "request";
    Sdk::After(0, [done = std::move(done), fails] {
        if (fails)
            done(std::nullopt, "ServiceUnavailable");
        else
            done(ReviewInfo{"local-review"}, "");
    });
}

void LocalReview::LaunchReviewFlow(const ReviewInfo& info, std::function<void(const std::string&)> done) {
    Log::Info(TAG, "review: flow {0} launched", info.id);
    const bool fails = m_failure == "launch";
    Sdk::After(0, [done = std::move(done), fails] { done(fails ? "LaunchFailed" : ""); });
}

void LocalUpdate::GetUpdateInfo(std::function<void(std::optional<UpdateInfo>, const std::string&)> done) {
    Log::Info(TAG, "update: checking for an update");
    const bool fails = m_fails, available = m_available;
    // A failing check wins over an available update: with both set, the caller gets no
    // information, only the error.
    Sdk::After(0, [done = std::move(done), fails, available] {
        if (fails)
            done(std::nullopt, "ApiNotAvailable");
        else
            done(UpdateInfo{available, available ? 2 : 0}, "");
    });
}

void LocalUpdate::StartUpdate(const std::optional<UpdateInfo>& info, const UpdateOptions& options,
                              std::function<void(bool)> done) {
    Log::Info(TAG, "update: {0} update started{1}", options.immediate ? "immediate" : "flexible",
              info ? "" : " without update information");
    // The result rests on the information passed in, not on m_available, so the caller must hand
    // over what GetUpdateInfo gave it. Missing information, or information without an update,
    // answers false.
    const bool ok = info && info->updateAvailable;
    Sdk::After(0, [done = std::move(done), ok] { done(ok); });
}

void LocalUpdate::CompleteUpdate(std::function<void(bool)> done) {
    Log::Info(TAG, "update: completing");
    Sdk::After(0, [done = std::move(done)] { done(true); });
}

// ---- Notifications

LocalNotifications::LocalNotifications(std::filesystem::path dataDir) {
    // m_file stays empty here, which Save takes as the sign to keep notifications in memory only.
    if (dataDir.empty())
        return;
    m_file = dataDir / "notifications.json";
    std::ifstream in(m_file);
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    // at() throws on a missing member and get() on a wrong type, so a single bad entry ends the
    // reading. The handler then also clears the entries read before it, so a half-read list is not
    // used. The file on disk stays as it was until the next Schedule rewrites it.
    try {
        nlohmann::json doc = nlohmann::json::parse(text.str());
        for (const auto& n : doc.at("scheduled")) {
            LocalNotification ln{n.at("title").get<std::string>(), n.at("text").get<std::string>(),
                                 n.at("fireTime").get<double>(), n.at("repeatInterval").get<double>()};
            m_scheduled[n.at("id").get<int>()] = ln;
        }
    } catch (const std::exception& e) {
        Log::Error(TAG, "{0}: {1}; the scheduled notifications are forgotten", m_file.string(), e.what());
        m_scheduled.clear();
    }
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    Log::Info(TAG, "notifications: channel {0} \"{1}\" registered", channel.id, channel.name);
    // Registering an id again replaces its channel. Channels are not written to the file, so they
    // last only as long as this object.
    m_channels[channel.id] = channel;
}

NotificationStatus LocalNotifications::Status(int id) const {
    const LocalNotification* n = Find(id);
    if (!n)
        return NotificationStatus::Unknown;
    // A one-time notification counts as delivered from its fire time on, and its entry stays in
    // the map. A repeating one has a next delivery ahead, so it stays Scheduled however old its
    // first fire time is.
    if (n->repeatInterval <= 0 && n->fireTime <= WallClock::UtcNowSeconds())
        return NotificationStatus::Delivered;
    return NotificationStatus::Scheduled;
}

void LocalNotifications::Schedule(int id, const LocalNotification& n, const std::string& channelId) {
    // An id already in use is replaced. The first fire time is stored unchanged; the next delivery
    // below is worked out only for the log.
    m_scheduled[id] = n;
    const double next = NextDelivery(n, WallClock::UtcNowSeconds());
    const LocalDateTime at = WallClock::ToLocal(next);
    Log::Info(TAG, "notifications: {0} \"{1}\" on {2}, next at {3}-{4}-{5} {6}:{7}", id, n.title, channelId,
              at.year, at.month, at.day, at.hour, at.minute);
    Save();
}

// The pointer leads into the map. Adding other ids leaves it valid, but scheduling the same id
// again changes the notification it points to.
const LocalNotification* LocalNotifications::Find(int id) const {
    auto it = m_scheduled.find(id);
    return it == m_scheduled.end() ? nullptr : &it->second;
}

double LocalNotifications::NextDelivery(const LocalNotification& n, double now) {
    if (n.fireTime >= now || n.repeatInterval <= 0)
        return n.fireTime;
    // The check above keeps a zero interval out of this division. With fireTime 100, interval 60
    // and now 250, 150 / 60 = 2.5 rounds up to 3 and the result is 280. With now 220 it is exactly
    // 2 periods, giving 220 itself.
    const double periods = std::ceil((now - n.fireTime) / n.repeatInterval);
    return n.fireTime + periods * n.repeatInterval;
}

void LocalNotifications::Save() const {
    if (m_file.empty())
        return;
    nlohmann::json doc;
    // The constructor reads these same member names with at(), so a name changed on one side only
    // would make the saved list unreadable at the next start.
    doc["scheduled"] = nlohmann::json::array();
    for (const auto& [id, n] : m_scheduled)
        doc["scheduled"].push_back({{"id", id},
                                    {"title", n.title},
                                    {"text", n.text},
                                    {"fireTime", n.fireTime},
                                    {"repeatInterval", n.repeatInterval}});
    std::ofstream out(m_file, std::ios::trunc);
    if (out)
        out << doc.dump(2) << "\n";
    else
        Log::Error(TAG, "Cannot write {0}", m_file.string());
}

} // namespace platform
