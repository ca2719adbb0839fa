#pragma once
// How the desktop stand-ins of the outside services behave: the simulated ad network's fill rate, load
// latency and failures, consent, the store services' answers, the remote configuration's file and latency,
// and the keys the services are started with. Read from "services.json" beside the profile; the runner's
// options override single values.
#include <filesystem>
#include <string>

namespace platform {

struct AdNetworkSettings {
    double fill = 1;        // share of load requests that get an advertisement, 0..1
    double latency = 0.5;   // seconds of real time a load takes
    double showFailure = 0; // share of shows that fail to open, 0..1
    double interstitialSeconds = 5;
    double rewardedSeconds = 8; // the countdown before the reward
    double appOpenSeconds = 3;
    // Headless runs close an advertisement by themselves when its countdown ends; in a window the player
    // closes the card.
    bool autoClose = true;
};

struct SdkSettings {
    static constexpr const char* FILE_NAME = "services.json";

    AdNetworkSettings ads;
    bool consentRequired = false; // the consent form shows at start-up
    bool consentError = false;    // the consent information update fails
    bool canRequestAds = true;    // the player's consent allows advertisements
    bool analyticsAvailable = true;
    bool updateAvailable = false;
    bool updateCheckFails = false;
    std::string reviewFailure;  // "", "request" or "launch": where the review flow fails
    std::string remoteFile;     // empty: the shipped remote values
    double remoteLatency = 0.3; // seconds of real time a fetch takes
    bool remoteFails = false;
    // Secrets and identifiers: settings, shown in logs only shortened.
    std::string adsAppKey;
    std::string appOpenUnitId = "local-app-open";
    std::string attributionDevKey = "local-dev-key";
    std::string attributionHost = "attribution.localhost";
    std::string storePage = "https://store.localhost/apps/details?id=";
    int eventFilesKept = 5;
    // Where the services write their files (events, activated remote values, notifications); empty: nothing
    // is written.
    std::filesystem::path dataDir;

    // The file's values over the defaults; a missing file is the defaults, a broken one is logged with the
    // place and the reason and leaves the defaults.
    static SdkSettings Load(const std::filesystem::path& dataDir);
};

} // namespace platform
