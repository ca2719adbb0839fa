// Feeds arbitrary bytes to the remote values: as the server's key -> value table the game applies, and as
// the interstitial time table it reads from one of them. Bad values keep their defaults, never crash.
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/FakeRemoteConfigService.h"
#include "core/InterstitialTimeConfig.h"
#include "core/RemoteConfig.h"
#include "fuzz/FuzzInput.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::QuietText(data, size);
    if (auto table = InterstitialTimeConfig::Parse(text, "fuzz.json"))
        for (int level = -1; level < 5; ++level)
            (void)table->GetTime(level);

    nlohmann::json server = nlohmann::json::parse(text, nullptr, false);
    if (server.is_object()) {
        Storage::SetCurrent(SqliteKvStore::OpenInMemory());
        auto service = std::make_shared<FakeRemoteConfigService>();
        service->server = server;
        RemoteConfig::SetService(service);
        service->Fetch([](bool) {});
        service->Activate([](bool) {});
        RemoteConfig::ParseData(true);
        RemoteConfig::LoadLocalData(); // the cached copy it just wrote, read back
        RemoteConfig::SetService(nullptr);
        Storage::SetCurrent(nullptr);
    }
    Engine::ResetForTests();
    return 0;
}
