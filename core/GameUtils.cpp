/*
 * Formats coin amounts for the device language, reducing its name to one of two locale codes.
 */
#include "core/GameUtils.h"

#include "platform/device/Device.h"
#include "platform/util/Strings.h"

std::string GameUtils::GetLanguageString(const std::string& systemLanguage) {
    // A prefix test that ignores case: "Vietnamese" and "vi-VN" give "vi", "English" gives
    // "en-US".
    return platform::Strings::ToLowerAscii(systemLanguage).rfind("vi", 0) == 0 ? "vi" : "en-US";
}

std::string GameUtils::CoinToString(int64_t amount) {
    return platform::Strings::FormatThousands(amount, GetLanguageString(platform::Device::SystemLanguage()));
}
