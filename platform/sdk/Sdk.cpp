/*
 * Builds services on first use, holds them in one shared state and runs delayed functions at the
 * start of a frame. An accessor fills its empty slot from the current settings, while a setter
 * puts another object in the slot. Configure empties the slots, so it belongs before the setters.
 * The timer queue lives in an engine system outside that state, so answers already queued still
 * arrive after a Configure.
 */
#include "platform/sdk/Sdk.h"

#include <vector>

#include "platform/app/Engine.h"
#include "platform/event/Event.h"
#include "platform/sdk/LocalServices.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// The stand-ins' clock: real seconds counted at the start of each frame.
class SdkPump final : public EngineSystem {
public:
    struct Timer {
        double due;
        int64_t frameAdded;
        std::function<void()> fn;
    };
    void PreFrame(float unscaledDt) override {
        m_now += unscaledDt;
        const int64_t frame = Time::frameCount();
        // Due functions are moved out before the first one runs, because a function may call
        // Sdk::After and so change m_timers during the walk. They run in the order they were
        // added, not by due time.
        std::vector<std::function<void()>> due;
        for (size_t i = 0; i < m_timers.size();) {
            // The small tolerance lets a timer run when summed frame times round just short of its
            // due time. The frame check holds back a timer added in this same frame: one added
            // with 0 seconds in frame 10 runs in frame 11.
            if (m_timers[i].due <= m_now + 1e-9 && m_timers[i].frameAdded < frame) {
                due.push_back(std::move(m_timers[i].fn));
                m_timers.erase(m_timers.begin() + long(i));
            } else {
                ++i;
            }
        }
        for (auto& fn : due)
            fn();
    }
    void Reset() override {
        // Waiting functions are discarded without being called.
        m_timers.clear();
        m_now = 0;
    }
    void Add(double seconds, std::function<void()> fn) {
        // A negative delay counts as 0. The frame number is stored because the due time alone
        // would let a zero delay run in the frame that asked for it.
        m_timers.push_back({m_now + std::max(0.0, seconds), Time::frameCount(), std::move(fn)});
    }

private:
    std::vector<Timer> m_timers;
    double m_now = 0;
};

struct State {
    SdkSettings settings;
    std::shared_ptr<AdMediation> ads;
    std::shared_ptr<AppOpenAds> appOpen;
    std::shared_ptr<ConsentService> consent;
    std::shared_ptr<AnalyticsService> analytics;
    std::shared_ptr<AttributionService> attribution;
    std::shared_ptr<PushService> push;
    std::shared_ptr<ReviewService> review;
    std::shared_ptr<UpdateService> update;
    std::shared_ptr<NotificationService> notifications;
    std::shared_ptr<EventJournal> journal;

    void DropServices() {
        ads.reset();
        appOpen.reset();
        consent.reset();
        analytics.reset();
        attribution.reset();
        push.reset();
        review.reset();
        update.reset();
        notifications.reset();
        journal.reset();
    }
};
// Built at the first call, so code that runs during static initialization can use it too.
State& S() {
    static State s;
    return s;
}

// The reference is good only while the slot keeps its object. Configure or a setter can destroy
// it, so callers should ask again and not hold on to it.
template <class T, class Make> T& Get(std::shared_ptr<T>& slot, Make make) {
    if (!slot)
        slot = make();
    return *slot;
}

// The constant exists so that its initializer runs at program start and registers the reset. That
// reset also puts the default settings back, where Configure installs the ones it is given.
const bool kResetRegistered = [] {
    Statics::Register([] {
        S().DropServices();
        S().settings = SdkSettings();
    });
    return true;
}();
} // namespace

void Sdk::Configure(SdkSettings settings) {
    // Services put in place by a setter are dropped here as well, not only those built from the
    // old settings.
    S().DropServices();
    S().settings = std::move(settings);
}
const SdkSettings& Sdk::Settings() {
    return S().settings;
}

AdMediation& Sdk::Ads() {
    return Get(S().ads, [] { return std::make_shared<SimulatedAdNetwork>(S().settings.ads); });
}
AppOpenAds& Sdk::AppOpen() {
    return Get(S().appOpen, [] { return std::make_shared<SimulatedAppOpenAds>(S().settings.ads); });
}
ConsentService& Sdk::Consent() {
    return Get(S().consent, [] { return std::make_shared<LocalConsent>(S().settings); });
}
AnalyticsService& Sdk::Analytics() {
    return Get(S().analytics,
               [] { return std::make_shared<LocalAnalytics>(S().settings.analyticsAvailable); });
}
AttributionService& Sdk::Attribution() {
    return Get(S().attribution, [] { return std::make_shared<LocalAttribution>(); });
}
PushService& Sdk::Push() {
    return Get(S().push, [] { return std::make_shared<LocalPush>(); });
}
ReviewService& Sdk::Review() {
    return Get(S().review, [] { return std::make_shared<LocalReview>(S().settings.reviewFailure); });
}
UpdateService& Sdk::Update() {
    return Get(S().update, [] { return std::make_shared<LocalUpdate>(S().settings); });
}
NotificationService& Sdk::Notifications() {
    return Get(S().notifications, [] { return std::make_shared<LocalNotifications>(S().settings.dataDir); });
}
EventJournal& Sdk::Journal() {
    // Building a journal starts a new numbered file when there is a data folder, so the first
    // event after a Configure opens another file within the same process.
    return Get(S().journal, [] {
        return std::make_shared<EventJournal>(S().settings.dataDir, S().settings.eventFilesKept);
    });
}

void Sdk::SetAds(std::shared_ptr<AdMediation> s) {
    // A null pointer empties the slot, and the next Ads() call builds the simulated network again.
    // The other setters work the same way.
    S().ads = std::move(s);
}
void Sdk::SetAppOpen(std::shared_ptr<AppOpenAds> s) {
    S().appOpen = std::move(s);
}
void Sdk::SetConsent(std::shared_ptr<ConsentService> s) {
    S().consent = std::move(s);
}
void Sdk::SetAnalytics(std::shared_ptr<AnalyticsService> s) {
    S().analytics = std::move(s);
}
void Sdk::SetAttribution(std::shared_ptr<AttributionService> s) {
    S().attribution = std::move(s);
}
void Sdk::SetPush(std::shared_ptr<PushService> s) {
    S().push = std::move(s);
}
void Sdk::SetReview(std::shared_ptr<ReviewService> s) {
    S().review = std::move(s);
}
void Sdk::SetUpdate(std::shared_ptr<UpdateService> s) {
    S().update = std::move(s);
}
void Sdk::SetNotifications(std::shared_ptr<NotificationService> s) {
    S().notifications = std::move(s);
}

void Sdk::After(double seconds, std::function<void()> fn) {
    SdkPump* pump = Engine::FindSystem<SdkPump>();
    if (!pump) {
        auto made = std::make_shared<SdkPump>();
        // The raw pointer is taken first because made is empty once it has been moved to the
        // engine.
        pump = made.get();
        Engine::AddSystem(std::move(made));
    }
    pump->Add(seconds, std::move(fn));
}

std::string Sdk::Shorten(const std::string& secret) {
    if (secret.empty())
        return "(none)";
    // At most half of the text is shown, so a short key is not printed whole: 13 characters give
    // four and "..(13)", 6 give three, and 1 gives none.
    return secret.substr(0, std::min<size_t>(4, secret.size() / 2)) + "..(" + std::to_string(secret.size()) +
           ")";
}

} // namespace platform
