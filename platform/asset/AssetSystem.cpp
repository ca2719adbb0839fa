/*
 * Ties the asset system to the engine's frames: one shared system object pumps loads in PreFrame,
 * and repeated installs hand the engine that same object.
 */
#include "platform/asset/AssetSystem.h"

#include <memory>

#include "platform/app/Engine.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"

namespace platform {
namespace {
class AssetPump : public EngineSystem {
public:
    void PreFrame(float unscaledDt) override { Assets::Pump(unscaledDt); }
    void Reset() override {
        Assets::ResetForTests();
        // Comes second, because the reset puts the loader table back to the built-in set.
        TemplateAssets::Install();
    }
};
} // namespace

void AssetSystem::Install() {
    static std::shared_ptr<AssetPump> pump;
    if (!pump) pump = std::make_shared<AssetPump>();
    TemplateAssets::Install();
    Engine::AddSystem(pump);
}

} // namespace platform
