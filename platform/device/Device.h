#pragma once
// What the game asks of the device: identity, platform kind, screen, language. Every value is a setting that
// the runner or a test may override.
#include <string>

namespace platform {

enum class PlatformKind { Android, IOS, Other };

class Device {
public:
    static constexpr const char* kDefaultApplicationId = "com.emberfall.game";

    // The application identifier (bundle key, store link, attribution id).
    static const std::string& ApplicationId();
    static void SetApplicationId(std::string id);

    // Desktop builds report Other.
    static PlatformKind Platform();
    static void SetPlatform(PlatformKind kind);

    // A development build runs rewarded continuations at once and never sends analytics. False in release.
    static bool IsDevBuild();
    static void SetDevBuild(bool dev);

    // Screen size in pixels (the window's drawable size, or the headless surface).
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);
    static int DisplayRefreshRate();
    static void SetDisplayRefreshRate(int hz);

    // ISO 639-1 code of the system language ("en", "vi", ...), from the environment unless overridden.
    static const std::string& SystemLanguage();
    static void SetSystemLanguage(std::string code);

    // Whether the device can reach the internet. A desktop is taken as online; tests set it.
    static bool InternetReachable();
    static void SetInternetReachable(bool reachable);

    // The vibration motor. A desktop has none: a vibration is logged and counted, and does nothing more.
    static void SetVibrationEnabled(bool enabled);
    static bool VibrationEnabled();
    static void Vibrate();
    static int VibrationCount();

    // Opens an external link in the system's browser where the device can; otherwise it is logged. The
    // last address asked for is kept for tests.
    static void OpenURL(const std::string& url);
    static const std::string& LastOpenedURL();

    static void ResetForTests();
};

} // namespace platform
