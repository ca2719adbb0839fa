#pragma once
// The app-open advertisement service and the user-consent service that comes before it. Callbacks arrive
// on the main thread at the start of a frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct AppOpenAdHandlers {
    std::function<void()> opened, closed;
    std::function<void(const std::string& error)> failedToOpen;
};

// One loaded app-open advertisement; it can be shown once.
class AppOpenAd {
public:
    virtual ~AppOpenAd() = default;
    virtual void Show(AppOpenAdHandlers handlers) = 0;
};

class AppOpenAds {
public:
    using Loaded = std::function<void(std::shared_ptr<AppOpenAd> ad, const std::string& error)>;
    virtual ~AppOpenAds() = default;
    virtual void Initialize(std::function<void(bool complete)> done) = 0;
    // `ad` is null on failure and `error` says why.
    virtual void Load(const std::string& unitId, Loaded done) = 0;
};

class ConsentService {
public:
    using Done = std::function<void(const std::optional<std::string>& error)>;
    virtual ~ConsentService() = default;
    virtual void RequestInfoUpdate(Done done) = 0;
    // Shows the consent form when one is required; `done` once it is dismissed or was not needed.
    virtual void LoadAndShowFormIfRequired(Done done) = 0;
    virtual bool CanRequestAds() const = 0;
};

} // namespace platform
