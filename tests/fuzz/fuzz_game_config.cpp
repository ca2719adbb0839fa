// Feeds arbitrary bytes to the game configuration readers (worlds and levels, button styles, both lucky
// spins) and asks the loaded configuration for levels: bad data logs, never crashes.
#include <cstdint>
#include <string_view>

#include "core/ConfigJson.h"
#include "core/ConfigLoader.h"
#include "fuzz/FuzzInput.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::QuietText(data, size);
    nlohmann::json doc;
    if (ConfigJson::Parse(text, "fuzz.json", doc)) {
        ConfigLoader* loader = Scene::Get().CreateObject("config")->AddComponent<ConfigLoader>();
        loader->LoadButtonStyleConfig(doc, "fuzz.json");
        loader->LoadLuckySpinConfig(doc, "fuzz.json");
        loader->LoadSuperLuckySpinConfig(doc, "fuzz.json");
        if (loader->LoadGameConfig(doc, "fuzz.json")) {
            for (int world = -1; world < 3; ++world)
                for (int level = -1; level < 3; ++level) {
                    (void)loader->GetLevel(world, level, PlayMode::Normal);
                    (void)loader->GetLevel(world, level, PlayMode::Boss);
                }
        }
    }
    Engine::ResetForTests();
    return 0;
}
