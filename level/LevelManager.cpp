/*
 * Loads the current run's level under this object in a coroutine and tears it down when a scene
 * opens. ILoadLevel picks the path, publishes the pending request in m_handle, and sets m_level
 * only on success before announcing the level. OnOpenScene relies on m_level, m_handle and
 * m_levelName to tell a standing level from one still loading, so the three have to change
 * together.
 */
#include "level/LevelManager.h"

#include "core/ConfigLoader.h"
#include "core/DailyMissionsManager.h"
#include "core/EncryptedBundleResource.h"
#include "core/GameConstant.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "level/GameController.h"
#include "platform/log/Log.h"

using namespace platform;

namespace {
constexpr const char* kTag = "level";

std::string Address(const std::string& levelPath) {
    return LevelManager::LEVEL_ADDRESS_PREFIX + levelPath;
}
} // namespace

void LevelManager::Awake() {
    GameController::InstallHooks();
    Listen(GameController::loadMapEvent, [this] { OnLoad(); });
    Listen(MainController::openSceneEvent, [this](SceneType t) { OnOpenScene(t); });
    DailyMissionsManager::Subcribe();
}

void LevelManager::OnLoad() {
    StartCoroutine(ILoadLevel());
}

void LevelManager::OnOpenScene(SceneType) {
    // Whatever happens next, this view's load must not finish into a view that is going away.
    StopAllCoroutines();
    // Three cases: a standing level is released before its bundle is dropped, a pending one is
    // handled on arrival, and after a failed load or none only the references are cleared.
    if (m_level) {
        TemplateAssets::ReleaseInstance(m_handle);
        EncryptedBundleResource::ClearLevelBundle(Address(m_levelName));
    } else if (m_handle && !m_handle->IsDone()) {
        // The level is still on its way: it is released when it arrives, and its bundle dropped then.
        // The callback holds the request, so its arrival is still handled as a released one.
        const std::string address = Address(m_levelName);
        // The callback captures copies and not this, since it may run after the loader is gone and
        // m_levelName has changed.
        std::shared_ptr<InstanceOp> late = m_handle;
        TemplateAssets::ReleaseInstance(late);
        if (late->source)
            late->source->OnCompleted(
                [late, address] { EncryptedBundleResource::ClearLevelBundle(address); });
    }
    m_level = nullptr;
    m_handle = nullptr;
}

Routine LevelManager::ILoadLevel() {
    // Nothing is requested during these two frames, so a scene switch in them just stops the
    // coroutine with no handle to release.
    co_await NextFrame();
    co_await NextFrame();
    MainModel::inCutscene = false;
    std::shared_ptr<GameInfo> info = MainModel::gameInfo;
    if (!info) {
        Log::Error(kTag, "No run to load a level for; opening the home view");
        MainController::OpenScene(SceneType::Home);
        co_return;
    }
    const PlayMode playMode = info->playMode;
    const int level = info->level;
    int world = info->world;
    const ConfigLoader* config = ConfigLoader::Instance();
    // A boss run counts from its level alone: index 4 becomes 5. Other modes ask the
    // configuration, or get 0 without one.
    if (LevelResult* result = MainModel::levelResult.get()) {
        // Counted with the world as stored, before the loop maps it back.
        result->fakeLevelIndex =
            playMode == PlayMode::Boss ? level + 1 : (config ? config->GetFakeLevelIndex(level, world) : 0);
    }
    // Only the local copy is mapped; info->world keeps the stored world.
    if (playMode == PlayMode::Normal)
        world = ConfigLoader::GetLoopedWorld(world);

    std::optional<LevelConfig> levelConfig = config ? config->GetLevel(world, level, playMode) : std::nullopt;
    const std::string baseLevel = levelConfig ? levelConfig->levelPath : std::string();
    m_levelName = baseLevel;
    // A remote entry replaces the configured path. baseLevel keeps the original for the fallback
    // below.
    if (auto mapped = RemoteConfig::testLevels.find(baseLevel); mapped != RemoteConfig::testLevels.end())
        m_levelName = mapped->second;

    info->levelPath = m_levelName;
    std::shared_ptr<InstanceOp> operation =
        TemplateAssets::InstantiateAsync(Address(m_levelName), &gameObject());
    // Stored before the wait, so OnOpenScene can release a request that is still on its way.
    m_handle = operation;
    co_await Await(operation);

    if (!operation->Succeeded() || !operation->instance) {
        Log::Warn(kTag, "The level '{0}' could not be loaded ({1}); trying the configured level '{2}'",
                  Address(m_levelName), operation->Error(), Address(baseLevel));
        // m_levelName must follow the path being loaded, because OnOpenScene uses it to choose
        // which bundle to drop. The second attempt runs even when both paths are equal.
        m_levelName = baseLevel;
        info->levelPath = baseLevel;
        operation = TemplateAssets::InstantiateAsync(Address(baseLevel), &gameObject());
        m_handle = operation;
        co_await Await(operation);
        if (!operation->Succeeded() || !operation->instance) {
            Log::Error(kTag, "The level '{0}' could not be loaded ({1}); opening the home view",
                       Address(baseLevel), operation->Error());
            MainController::ShowNotice(GameConstant::MESSAGE_LEVEL_NOT_LOADED);
            MainController::OpenScene(SceneType::Home);
            co_return;
        }
    }
    // Set first, so that code run by LevelReady already finds the level through level().
    m_level = operation->instance;
    GameController::LevelReady();
}
