// Feeds arbitrary bytes to the catalogue parser and to the bundle reader (as they are, and unscrambled with
// the level key): neither may crash, hang or read out of bounds, whatever arrives.
#include "core/EncryptedBundleUtils.h"
#include "platform/asset/Bundle.h"
#include "platform/asset/Catalogue.h"
#include "platform/log/Log.h"

// The engine library is instrumented in fuzz builds; the game's unscrambler is compiled in here because fuzz
// programs link the engine only.
#include "core/EncryptedBundleUtils.cpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;

    std::string error;
    auto catalogue = platform::Catalogue::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (catalogue) {
        // A catalogue that parsed writes back to text that parses to the same catalogue.
        std::string again;
        auto reparsed = platform::Catalogue::Parse(catalogue->ToJsonText(), again);
        if (!reparsed || reparsed->assets.size() != catalogue->assets.size() ||
            reparsed->bundles.size() != catalogue->bundles.size() || reparsed->preload != catalogue->preload)
            __builtin_trap();
    }

    std::vector<std::uint8_t> bytes(data, data + size);
    if (auto bundle = platform::Bundle::FromMemory(bytes, 0, "fuzz")) {
        for (const auto& name : bundle->EntryNames()) {
            auto entry = bundle->Find(name);
            if (!entry) __builtin_trap();
            volatile std::uint8_t sum = 0;
            for (std::uint8_t b : *entry) sum = std::uint8_t(sum + b);
        }
        bundle->Unload(true);
    }
    platform::Bundle::FromMemory(bytes, platform::Bundle::Checksum(bytes), "fuzz-checked");
    EncryptedBundleUtils::DecryptXOR(bytes);
    platform::Bundle::FromMemory(std::move(bytes), 0, "fuzz-unscrambled");
    return 0;
}
