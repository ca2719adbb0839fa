// Feeds arbitrary bytes to the level loader the way a level reaches the game: the text is packed as a level
// bundle, scrambled with the level key and unscrambled, read from the bundle, built into a template with
// every component registered and the shipped templates at hand (a level places monsters, objects and bosses
// by address), placed in the scene and played for a few frames. Whatever the level says, the game must log
// and carry on, never crash.
#include <cstdint>
#include <string>
#include <vector>

#include "GameRegistration.h"
#include "core/ConfigLoader.h"
#include "core/EncryptedBundleUtils.h"
#include "fuzz/FuzzInput.h"
#include "platform/app/Engine.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/asset/Bundle.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/template/Templates.h"
#include "platform/util/ContentPaths.h"

using namespace platform;

namespace {
// The engine on the packed content and the shipped configuration, once for the whole run.
bool StartOnce() {
    Log::SetConsole(false);
    SetContentDir(EMBERFALL_FUZZ_CONTENT_DIR);
    Storage::SetCurrent(SqliteKvStore::OpenInMemory());
    Device::SetScreenSize(1280, 720);
    RegisterEngineComponents();
    RegisterGameComponents();
    auto init = Assets::InitializeAsync(ContentDir());
    for (int i = 0; i < 10 && !init->IsDone(); ++i)
        Engine::Tick(1.f / 60.f);
    if (!init->Succeeded())
        __builtin_trap(); // no content: nothing would be tested
    GameObject* services = CreateObject("services");
    Scene::Get().MarkPersistent(services);
    if (!services->AddComponent<ConfigLoader>()->LoadFromFolder(SourceContentDir()))
        __builtin_trap();
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = StartOnce();
    (void)started;
    std::vector<std::uint8_t> packed =
        Bundle::Build({{"level-fuzz", std::vector<std::uint8_t>(data, data + size)}});
    const std::uint32_t crc = Bundle::Checksum(packed);
    EncryptedBundleUtils::DecryptXOR(packed); // scrambled as shipped
    EncryptedBundleUtils::DecryptXOR(packed); // and back, as the provider reads it
    const auto bundle = Bundle::FromMemory(std::move(packed), crc, "level-fuzz");
    const auto entry = bundle ? bundle->Find("level-fuzz") : std::nullopt;
    if (!entry)
        __builtin_trap();
    const std::string_view text(reinterpret_cast<const char*>(entry->data()), entry->size());

    PhysicsWorld::Install();
    if (GameObject* level = Templates::FromText(text, "level-fuzz.json")) {
        GameObject* placed = Instantiate(*level);
        Scene::Get().DestroyImmediate(level);
        // Three frames of five fixed steps: awake, start, the physics step, contacts and routines all run.
        for (int i = 0; i < 3; ++i)
            Engine::Tick(0.1f);
        if (placed)
            Destroy(placed);
        Engine::Tick(1.f / 60.f);
    }
    Log::ResetForTests();
    return 0;
}
