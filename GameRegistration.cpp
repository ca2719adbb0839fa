/*
 * Ties the game to the engine's runner: one entry point fills the component registry, the other
 * starts the first scene and publishes the state that scripts and benchmarks read. Booting is
 * asynchronous: BootGame sets up services, event subscriptions and state fields, then starts a
 * coroutine that reads the content catalogue and loads a scene. A level asked for by option is
 * therefore only remembered at first and acted on when the asset manager's complete event fires.
 * The state fields are callbacks over shared statics such as MainModel and GameController, so they
 * report the values at the moment they are read.
 */
#include "GameRegistration.h"

#include "bosses/BossRegistration.h"
#include "core/CoreRegistration.h"
#include "core/CoreAnimationRegistration.h"
#include "core/CoroutineHelper.h"
#include "core/EncryptedBundleProvider.h"
#include "core/GameAssetManager.h"
#include "core/GameSceneManager.h"
#include "core/Loader.h"
#include "core/LoadingScene.h"
#include "core/ConfigLoader.h"
#include "core/MainController.h"
#include "core/RemoteConfig.h"
#include "core/MainModel.h"
#include "core/SafeAreaHelper.h"
#include "core/SoundManager.h"
#include "core/Trigger2DHelper.h"
#include "enemies/EnemyRegistration.h"
#include "hero/HeroRegistration.h"
#include "level/GameController.h"
#include "level/LevelInputRegistration.h"
#include "level/LevelManager.h"
#include "level/LevelRegistration.h"
#include "level_objects/LevelObjectRegistration.h"
#include "platform/app/Runner.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/util/Strings.h"
#include "platform/template/ComponentRegistry.h"
#include "meta/MetaRegistration.h"
#include "services/ServicesRegistration.h"
#include "services/ServicesState.h"

using namespace platform;

// May run more than once in a process: the level benchmark calls it again after each engine reset,
// which drops the hooks between modules, so the save hook set at the end has to be restored here.
void RegisterGameComponents() {
    RegisterCoreComponents();
    RegisterSoundComponents();
    RegisterLevelComponents();
    RegisterLevelInputComponents();
    RegisterHeroComponents();
    RegisterEnemyComponents();
    RegisterLevelObjectComponents();
    RegisterBossComponents();
    RegisterCoreAnimationComponents();
    RegisterServiceComponents();
    RegisterMetaComponents();
    ComponentRegistry::Add<CoroutineHelper>("CoroutineHelper");
    ComponentRegistry::Add<GameAssetManager>("GameAssetManager");
    ComponentRegistry::Add<GameSceneManager>("GameSceneManager");
    ComponentRegistry::Add<Loader>("Loader");
    ComponentRegistry::Add<LoadingScene>("LoadingScene");
    ComponentRegistry::Add<SafeAreaHelper>("SafeAreaHelper");
    ComponentRegistry::Add<Trigger2DHelper>("Trigger2DHelper");
    EncryptedBundleProvider::Register();
    // The profile is written once more when the application quits.
    SoundManager::onApplicationQuitSave = [] { MainModel::SaveAllInfo(); };
}

namespace {
// The first scene: the game's loading screen, or an engine demo scene ("--demo engine" loads "engine-demo").
Routine IBoot(std::string first) {
    // The catalogue must be in before a scene is loaded by name, so the two operations are awaited
    // one after the other; if the first fails, no scene is attempted.
    auto init = Assets::InitializeAsync(GameAssetManager::ContentDirectory());
    co_await Await(init);
    if (!init->Succeeded()) {
        Log::Error("boot", "The content catalogue could not be read: {0}", init->Error());
        co_return;
    }
    auto scene = TemplateAssets::LoadSceneAsync(first, true);
    co_await Await(scene);
    if (!scene->Succeeded()) Log::Error("boot", "The first scene '{0}' could not be loaded: {1}", first, scene->Error());
}

const char* SceneName() {
    // The loading screen is tested first, so it wins while the game scene's manager exists beside
    // it. With neither present, as before the first scene has loaded, the answer is also
    // "Loading".
    if (Scene::Get().FindObjectOfType<LoadingScene>()) return "Loading";
    if (Scene::Get().FindObjectOfType<GameSceneManager>())
        return MainModel::currentSceneType == SceneType::Home ? "Home" : "Game";
    return "Loading";
}
} // namespace

namespace {
// "--level W/L" starts that level of the configuration; "--level NAME" plays content/levels/level-NAME.json in
// place of the first level (through the remote test-level mapping the level loader already honours).
void StartLevelFromOptions(const std::string& level) {
    if (level.empty()) return;
    // Static because the callbacks fire long after this function has returned; a later boot in the
    // same process assigns over the old handles. The lambdas copy the level name for the same
    // reason.
    static Subscription complete, open;
    complete = GameAssetManager::completeEvent.Add([level] {
        RemoteConfig::forcePlayBegin = true;
        size_t slash = level.find('/');
        ConfigLoader* config = ConfigLoader::Instance();
        // The slash alone picks the form: "1/8" means world index 1 and level index 8, both
        // counted from zero, while "1-8" is taken as a file name.
        if (slash != std::string::npos) {
            auto world = Strings::ParseInt(level.substr(0, slash));
            auto index = Strings::ParseInt(level.substr(slash + 1));
            // The lookup wraps worlds around for the world loop; an option names a level that is there.
            const bool listed = world && index && config && *world >= 0 && size_t(*world) < config->worlds().size() &&
                                *index >= 0 && size_t(*index) < config->worlds()[size_t(*world)].levels.size();
            if (listed) {
                // The level index comes before the world index here, the reverse of the order in
                // the option.
                MainModel::InitGameInfo(*index, *world, PlayMode::Normal);
            } else {
                Log::Error("boot", "--level {0}: no such level in the configuration ({1} worlds)", level,
                           config ? config->worlds().size() : 0);
                Runner::RequestQuit(2);
            }
            return;
        }
        if (!config) return;
        const Catalogue* catalogue = Assets::GetCatalogue();
        // Checked before any run is set up, so a mistyped name ends the process with code 2
        // instead of opening some other level.
        if (!catalogue || !catalogue->FindAsset(LevelManager::LEVEL_ADDRESS_PREFIX + level)) {
            Log::Error("boot", "--level {0}: there is no level file level-{0}.json", level);
            Runner::RequestQuit(2);
            return;
        }
        // A boss level of the configuration is fought in Boss mode, as from the boss collection.
        const std::vector<BossConfig>& bosses = config->config.bossLevels;
        for (size_t i = 0; i < bosses.size(); ++i) {
            if (bosses[i].levelPath == level) {
                // In Boss mode the level number is the position in bossLevels, not a position
                // within a world.
                MainModel::InitGameInfo(int(i), config->worldLevel(), PlayMode::Boss);
                return;
            }
        }
        MainModel::InitGameInfo(config->mapLevel(), config->worldLevel(), PlayMode::Normal);
        // The mapping is keyed by the path of whichever level gameInfo names when the Game scene
        // opens, and is written again at each opening. If the run moves on to another level, that
        // one is replaced by the named file too.
        open = MainController::openSceneEvent.Add([level](SceneType type) {
            ConfigLoader* c = ConfigLoader::Instance();
            if (type != SceneType::Game || !c || !MainModel::gameInfo) return;
            auto base = c->GetLevel(MainModel::gameInfo->world, MainModel::gameInfo->level, PlayMode::Normal);
            if (base) RemoteConfig::testLevels[base->levelPath] = level;
        });
    });
}
} // namespace

void BootGame(const RunnerOptions& options) {
    ConfigureServices(options);
    // Subscribes before the boot coroutine below is started, so the complete event cannot be
    // missed.
    StartLevelFromOptions(options.level);
    if (!options.demo.empty()) {
        // A demo run returns here and gets none of the state fields below.
        CoroutineHelper::NewCoroutine(IBoot(options.demo + "-demo"));
        return;
    }
    Runner::SetStateField("scene", [] { return nlohmann::json(SceneName()); });
    RegisterMetaState();
    // The frame on which the first sub-scene stood ready (start-up benchmarks read it).
    static int64_t readyFrame = -1;
    // The initialiser above runs once per process; this assignment clears the value left by an
    // earlier boot.
    readyFrame = -1;
    static Subscription firstReady;
    firstReady = MainController::readySceneEvent.Add([](SceneType) {
        // Later scenes raise the same event, but only the first frame number is kept.
        if (readyFrame < 0) readyFrame = Time::frameCount();
    });
    // The run being played, while the level view is up.
    Runner::SetStateField("level", [] {
        auto info = MainModel::gameInfo;
        // Null means that no level is being played; the level benchmark polls this field until it
        // stops being null.
        if (!info || MainModel::currentSceneType != SceneType::Game) return nlohmann::json();
        return nlohmann::json{{"world", info->world}, {"level", info->level},
                              {"mode", info->playMode == PlayMode::Boss ? "Boss" : "Normal"}};
    });
    Runner::SetStateField("run", [] {
        auto info = MainModel::gameInfo;
        if (!info || MainModel::currentSceneType != SceneType::Game) return nlohmann::json();
        // Stars stay at 0 until the level has a result.
        int stars = MainModel::levelResult ? MainModel::levelResult->point : 0;
        return nlohmann::json{{"coins", info->levelCoin}, {"hearts", info->health}, {"stars", stars}};
    });
    // How the last level ended: a script sees that a level was finished even after the next one opened.
    GameController::lastResult = "none";
    Runner::SetStateField("result", [] { return nlohmann::json(GameController::lastResult); });
    Runner::SetStateField("resultLevel", [] {
        // A negative level number means that no level has ended yet, and reads as null.
        if (GameController::lastResultLevel < 0) return nlohmann::json();
        return nlohmann::json{{"world", GameController::lastResultWorld}, {"level", GameController::lastResultLevel}};
    });
    Runner::SetStateField("firstSceneReadyFrame", [] { return readyFrame < 0 ? nlohmann::json() : nlohmann::json(readyFrame); });
    // Started last, once the subscriptions and fields that follow the first scene are in place.
    CoroutineHelper::NewCoroutine(IBoot("loading"));
}
