#include "GameRegistration.h"

#include "core/CoroutineHelper.h"
#include "core/EncryptedBundleProvider.h"
#include "platform/app/RunnerOptions.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/log/Log.h"
#include "platform/template/ComponentRegistry.h"

using namespace platform;

void RegisterGameComponents() {
    ComponentRegistry::Add<CoroutineHelper>("CoroutineHelper");
    EncryptedBundleProvider::Register();
}

namespace {
Routine IBoot() {
    auto init = Assets::InitializeAsync(EMBERFALL_BUILD_CONTENT_DIR);
    co_await Await(init);
    if (!init->Succeeded()) {
        Log::Error("boot", "The content catalogue could not be read: {0}", init->Error());
        co_return;
    }
    auto scene = TemplateAssets::LoadSceneAsync("engine-demo", true);
    co_await Await(scene);
    if (!scene->Succeeded()) Log::Error("boot", "The start scene could not be loaded: {0}", scene->Error());
}
} // namespace

void BootGame(const RunnerOptions&) { CoroutineHelper::NewCoroutine(IBoot()); }
