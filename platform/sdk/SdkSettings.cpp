/*
 * Reads the settings file over the built-in defaults and brings shares and durations into range.
 * Load has three outcomes: plain defaults when there is no folder, file or settings object, plain
 * defaults after a logged error when parsing or a value's type fails, and otherwise the merged
 * values. The data folder is set in each of them, so the services can still write their files.
 */
#include "platform/sdk/SdkSettings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

namespace platform {
namespace {
template <class T> void Read(const nlohmann::json& doc, const char* key, T& into) {
    // An absent or null member leaves the default in place. A value of the wrong type, such as
    // text for a number, throws, and Load then gives up the whole file.
    if (auto it = doc.find(key); it != doc.end() && !it->is_null())
        into = it->get<T>();
}
// A share 0..1 or a duration 0 or more; a value that is not a number keeps the default.
double Clamp(double v, double fallback, double lo, double hi) {
    // Tested before the limits, since NaN would otherwise come out as lo and infinity as hi.
    // Finite values are cut to the range: a fill of 1.5 becomes 1 and a latency of -2 becomes 0.
    if (!std::isfinite(v))
        return fallback;
    return std::min(hi, std::max(lo, v));
}
} // namespace

SdkSettings SdkSettings::Load(const std::filesystem::path& dataDir) {
    SdkSettings s;
    s.dataDir = dataDir;
    if (dataDir.empty())
        return s;
    const std::filesystem::path path = dataDir / FILE_NAME;
    std::ifstream in(path);
    if (!in)
        return s;
    std::stringstream text;
    text << in.rdbuf();
    try {
        nlohmann::json doc = nlohmann::json::parse(text.str());
        // Looking up a member in an array or a plain value just finds nothing, so without this
        // test such a file would give the defaults with no word in the log.
        if (!doc.is_object()) {
            Log::Error("sdk", "{0}: /: expected an object of settings", path.string());
            return s;
        }
        // If "ads" is missing or not an object, only the ad defaults stay and the other settings
        // are still read. autoClose is not read from the file.
        if (auto ads = doc.find("ads"); ads != doc.end() && ads->is_object()) {
            Read(*ads, "fill", s.ads.fill);
            Read(*ads, "latency", s.ads.latency);
            Read(*ads, "showFailure", s.ads.showFailure);
            Read(*ads, "interstitialSeconds", s.ads.interstitialSeconds);
            Read(*ads, "rewardedSeconds", s.ads.rewardedSeconds);
            Read(*ads, "appOpenSeconds", s.ads.appOpenSeconds);
        }
        Read(doc, "consentRequired", s.consentRequired);
        Read(doc, "consentError", s.consentError);
        Read(doc, "canRequestAds", s.canRequestAds);
        Read(doc, "analyticsAvailable", s.analyticsAvailable);
        Read(doc, "updateAvailable", s.updateAvailable);
        Read(doc, "updateCheckFails", s.updateCheckFails);
        Read(doc, "reviewFailure", s.reviewFailure);
        Read(doc, "remoteFile", s.remoteFile);
        Read(doc, "remoteLatency", s.remoteLatency);
        Read(doc, "remoteFails", s.remoteFails);
        Read(doc, "adsAppKey", s.adsAppKey);
        Read(doc, "appOpenUnitId", s.appOpenUnitId);
        Read(doc, "attributionDevKey", s.attributionDevKey);
        Read(doc, "attributionHost", s.attributionHost);
        Read(doc, "storePage", s.storePage);
        // Not limited here; EventJournal treats a count below 1 as 1.
        Read(doc, "eventFilesKept", s.eventFilesKept);
    } catch (const std::exception& e) {
        Log::Error("sdk", "{0}: {1}; the default service settings apply", path.string(), e.what());
        // A fresh object is needed because s may already hold values read before the failure.
        SdkSettings fallback;
        fallback.dataDir = dataDir;
        return fallback;
    }
    // Supplies the default for a value that Clamp rejects.
    const SdkSettings d;
    constexpr double LONG = 3600; // seconds; nothing in the game waits longer
    s.ads.fill = Clamp(s.ads.fill, d.ads.fill, 0, 1);
    s.ads.showFailure = Clamp(s.ads.showFailure, d.ads.showFailure, 0, 1);
    s.ads.latency = Clamp(s.ads.latency, d.ads.latency, 0, LONG);
    s.ads.interstitialSeconds = Clamp(s.ads.interstitialSeconds, d.ads.interstitialSeconds, 0, LONG);
    s.ads.rewardedSeconds = Clamp(s.ads.rewardedSeconds, d.ads.rewardedSeconds, 0, LONG);
    s.ads.appOpenSeconds = Clamp(s.ads.appOpenSeconds, d.ads.appOpenSeconds, 0, LONG);
    s.remoteLatency = Clamp(s.remoteLatency, d.remoteLatency, 0, LONG);
    return s;
}

} // namespace platform
