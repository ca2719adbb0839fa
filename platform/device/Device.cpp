/*
 * Keeps the device settings in one process-wide DeviceState, which the setters overwrite without
 * checking and the getters read back. The language is the exception: it is looked up at the first
 * request unless it was set before. Vibrations and links end in a log line and a record that can
 * be queried.
 */
#include "platform/device/Device.h"

#include <cstdlib>

#include "platform/log/Log.h"

namespace platform {
namespace {
struct DeviceState {
    std::string applicationId = Device::kDefaultApplicationId;
    PlatformKind platform = PlatformKind::Other;
    bool dev = false;
    int width = 1280, height = 720, refresh = 60;
    std::string language;
    // Separates a language not looked up yet from one already known, whatever its text.
    bool languageSet = false;
    bool online = true;
    bool vibration = true;
    int vibrations = 0;
    std::string lastUrl;
};
// Built on first use, so static initialisers in other files can already call Device.
DeviceState& S() {
    static DeviceState s;
    return s;
}
std::string LanguageFromEnvironment() {
    // The first variable with a usable value wins. C and POSIX name no language, so the search
    // moves on past them.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") {
            std::string s(v);
            // Cuts at the territory, encoding or modifier: vi_VN.UTF-8 gives vi. Without a
            // separator the find yields npos and the whole text is kept.
            return s.substr(0, s.find_first_of("_.@"));
        }
    }
    return "en";
}
} // namespace

const std::string& Device::ApplicationId() {
    return S().applicationId;
}
void Device::SetApplicationId(std::string id) {
    S().applicationId = std::move(id);
}
PlatformKind Device::Platform() {
    return S().platform;
}
void Device::SetPlatform(PlatformKind kind) {
    S().platform = kind;
}
bool Device::IsDevBuild() {
    return S().dev;
}
void Device::SetDevBuild(bool dev) {
    S().dev = dev;
}
int Device::ScreenWidth() {
    return S().width;
}
int Device::ScreenHeight() {
    return S().height;
}
void Device::SetScreenSize(int w, int h) {
    S().width = w;
    S().height = h;
}
int Device::DisplayRefreshRate() {
    return S().refresh;
}
void Device::SetDisplayRefreshRate(int hz) {
    S().refresh = hz;
}
const std::string& Device::SystemLanguage() {
    // Later changes to the environment go unseen until ResetForTests clears the flag.
    if (!S().languageSet) {
        S().language = LanguageFromEnvironment();
        S().languageSet = true;
    }
    return S().language;
}
void Device::SetSystemLanguage(std::string code) {
    S().language = std::move(code);
    S().languageSet = true;
}
bool Device::InternetReachable() {
    return S().online;
}
void Device::SetInternetReachable(bool reachable) {
    S().online = reachable;
}

void Device::SetVibrationEnabled(bool enabled) {
    S().vibration = enabled;
}
bool Device::VibrationEnabled() {
    return S().vibration;
}
void Device::Vibrate() {
    // A request made while vibration is off is neither counted nor logged.
    if (!S().vibration)
        return;
    ++S().vibrations;
    Log::Info("device", "Vibration asked for; this device has no vibration motor");
}
int Device::VibrationCount() {
    return S().vibrations;
}
void Device::OpenURL(const std::string& url) {
    S().lastUrl = url;
    Log::Info("device", "Open link: {0}", url);
}
const std::string& Device::LastOpenedURL() {
    return S().lastUrl;
}

void Device::ResetForTests() {
    // Assigns into the same object, so references handed out by the string getters stay valid and
    // show the defaults.
    S() = DeviceState{};
}

} // namespace platform
