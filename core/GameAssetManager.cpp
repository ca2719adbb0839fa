/*
 * Runs start-up as one chain of coroutines: Awake starts IInitialise, which readies the asset
 * system and then awaits ILoad. ILoad takes its steps strictly in sequence, from the preload list
 * through the configurations and the first level to the game scene. A missing ConfigLoader, a
 * failed main configuration or a failed scene raises failedEvent and ends the chain, while other
 * failed loads let it go on. After completeEvent the chain waits for ActiveScene() before it
 * activates the scene.
 */
#include "core/GameAssetManager.h"
#include "platform/util/ContentPaths.h"

#include "core/ConfigLoader.h"
#include "platform/asset/Assets.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

using namespace platform;

Ref<GameAssetManager> GameAssetManager::api;
Event<> GameAssetManager::completeEvent;
Event<const std::string&> GameAssetManager::failedEvent;
std::string GameAssetManager::s_contentDirectory;

std::string GameAssetManager::ContentDirectory() {
    return s_contentDirectory.empty() ? platform::ContentDir() : s_contentDirectory;
}

namespace {
// The initialiser runs for its side effect, registering the reset of the static state; the bool
// only gives it something to initialise. s_contentDirectory is not part of the reset and keeps its
// value.
const bool kStaticsRegistered = [] {
    Statics::Register([] {
        GameAssetManager::api = nullptr;
        GameAssetManager::completeEvent.Clear();
        GameAssetManager::failedEvent.Clear();
    });
    return true;
}();

// Loads one JSON configuration asset and hands it to its reader; false (logged) when either fails.
template <class Reader> Routine ILoadConfig(const AssetRef& ref, bool& ok, Reader read) {
    auto op = Assets::Load<nlohmann::json>(ref.address);
    co_await Await(op);
    // The order of the tests matters: the reader gets the JSON only after the load succeeded with
    // a non-null result. The log below covers a failed load, not a document the reader refused.
    ok = op->Succeeded() && op->Result() && read(*op->Result(), ref.address);
    if (!op->Succeeded()) Log::Error("loading", "Cannot load the configuration '{0}': {1}", ref.address, op->Error());
}
} // namespace

void GameAssetManager::Awake() {
    (void)kStaticsRegistered;
    // The first instance to wake claims api; a later one leaves it alone.
    if (!api) api = this;
    Scene::Get().MarkPersistent(&gameObject().root());
    StartCoroutine(IInitialise());
}

void GameAssetManager::OnDestroy(DestroyReason) {
    // Only the instance that api points to clears it, so destroying another one does not drop the
    // registered one.
    if (api.Get() == this) api = nullptr;
}

void GameAssetManager::VisitFields(FieldVisitor& v) {
    v.Field("m_preloadAssets", m_preloadAssets);
    v.Field("m_gameScene", m_gameScene);
}

Routine GameAssetManager::IInitialise() {
    if (!Assets::IsInitialized()) {
        // The folder is read only at this point, so a test has to set s_contentDirectory before
        // the asset system is initialised.
        auto init = Assets::InitializeAsync(ContentDirectory());
        co_await Await(init);
    }
    // The initialisation's own status is not examined: each load below reports its own failure.
    co_await ILoad();
}

Routine GameAssetManager::ILoad() {
    co_await EndOfFrame();
    // Preloads run one after another, and their outcome is not examined, so a bad entry does not
    // stop start-up.
    for (auto& ref : m_preloadAssets) {
        auto op = Assets::Load<nlohmann::json>(ref.address);
        co_await Await(op);
    }
    ConfigLoader* config = ConfigLoader::Instance();
    if (!config) {
        Log::Error("loading", "No ConfigLoader in the start-up scene; the game cannot start");
        failedEvent.Raise("No configuration loader");
        co_return;
    }
    // The main configuration is required: without it the game must not start.
    bool ok = false;
    // The reader's verdict comes back through ok, a local of this coroutine that stays alive while
    // the nested one is awaited.
    co_await ILoadConfig(config->configAsset, ok,
                         [config](const nlohmann::json& j, const std::string& f) { return config->LoadGameConfig(j, f); });
    if (!ok) {
        Log::Error("loading", "The main configuration '{0}' failed to load; staying on the loading screen",
                   config->configAsset.address);
        failedEvent.Raise("The game configuration could not be loaded.");
        co_return;
    }
    bool styles = false, wheel = false, superWheel = false;
    co_await ILoadConfig(config->buttonStyleConfigAsset, styles, [config](const nlohmann::json& j, const std::string& f) {
        return config->LoadButtonStyleConfig(j, f);
    });
    co_await ILoadConfig(config->luckySpinConfigAsset, wheel, [config](const nlohmann::json& j, const std::string& f) {
        return config->LoadLuckySpinConfig(j, f);
    });
    co_await ILoadConfig(config->superLuckySpinConfigAsset, superWheel,
                         [config](const nlohmann::json& j, const std::string& f) {
                             return config->LoadSuperLuckySpinConfig(j, f);
                         });
    // Tested after all three loads, so one failure does not keep the others from being tried.
    if (!styles || !wheel || !superWheel) Log::Warn("loading", "A secondary configuration failed to load; going on");

    // Load and release the first level at once: this warms its bundle for the level loader.
    std::string level = "level-" + config->GetCurrentLevel();
    // If GetCurrentLevel() gives "12", the address is "level-12". The outcome is not examined: a
    // failed warm-up does not end start-up.
    auto warm = Assets::LoadAsync<TemplateAsset>(level);
    co_await Await(warm);
    Assets::Release(warm);

    auto scene = TemplateAssets::LoadSceneAsync(m_gameScene.address, false);
    co_await Await(scene);
    if (!scene->Succeeded()) {
        Log::Error("loading", "The game scene '{0}' failed to load: {1}", m_gameScene.address, scene->Error());
        failedEvent.Raise("The game scene could not be loaded.");
        co_return;
    }
    // Set before the event is raised, so a handler that asks IsComplete() already gets true.
    m_complete = true;
    completeEvent.Raise();
    // ActiveScene() may come before this wait, even from a completeEvent handler; the flag stays
    // set, so the request is not lost.
    co_await Until([this] { return m_activeScene; });
    scene->Activate();
}
