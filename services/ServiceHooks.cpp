/*
 * Fills the function slots of AdsHooks, TrackingHooks and LevelServiceHooks, so that code calling
 * those slots reaches the advertising and tracking services without including their headers.
 * Install assigns them from Awake. The advertising lambdas look up AdsManager::api() at the time
 * of the call and capture nothing, so it does not matter which of the two components wakes first.
 */
#include "services/ServiceHooks.h"

#include "core/CoreHooks.h"
#include "core/GameConstant.h"
#include "core/MainController.h"
#include "level/LevelPlayHooks.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "services/AdsManager.h"
#include "services/TrackingManager.h"

using namespace platform;

void ServiceHooks::Awake() {
    Scene::Get().MarkPersistent(&gameObject().root());
    Install();
}

void ServiceHooks::Install() {
    // Without the advertising manager the flows behave as with no advertisement available.
    AdsHooks::showInterstitial = [](const std::string& placement, AdsHooks::Action action) {
        // The continuation has to run even without a manager, or the flow waiting for it would
        // stop here. The check for an empty action matters because calling an empty std::function
        // throws.
        if (AdsManager* ads = AdsManager::api())
            ads->ShowInterstitial(placement, std::move(action));
        else if (action)
            action();
    };
    AdsHooks::showVideoReward = [](const std::string& placement, AdsHooks::Action onReward) {
        // Here the missing manager means no reward: onReward is dropped and the player gets the
        // notice, as in ShowVideoReward when no video is available.
        if (AdsManager* ads = AdsManager::api())
            ads->ShowVideoReward(placement, std::move(onReward));
        else
            MainController::ShowNotice(GameConstant::MESSAGE_NO_ADS);
    };
    // The tracking calls are static, so these forwards need no instance and no fallback.
    TrackingHooks::impression = [](const std::string& name) { TrackingManager::Impression(name); };
    TrackingHooks::skipLevelHome = [](int level, int world) { TrackingManager::SkipLevelHome(level, world); };
    TrackingHooks::unlockSkin = [](const std::string& skin) { TrackingManager::UnlockSkin(skin); };
    TrackingHooks::loadingStart = [] { TrackingManager::LoadingStart(); };
    TrackingHooks::loadingEnd = [] { TrackingManager::LoadingEnd(); };
    TrackingHooks::ingameAction = [](const std::string& action) { TrackingManager::IngameAction(action); };

    // Without a manager the request is simply skipped, as there is no continuation to serve.
    LevelServiceHooks::loadInterstitial = [] {
        if (AdsManager* ads = AdsManager::api())
            ads->LoadInterstitial();
    };
    LevelServiceHooks::startLevel = [](int level, int world) { TrackingManager::StartLevel(level, world); };
    LevelServiceHooks::completeLevel = [](int level, int world) {
        TrackingManager::CompleteLevel(level, world);
    };
    LevelServiceHooks::failLevel = [](int level, int world) { TrackingManager::FailLevel(level, world); };
    LevelServiceHooks::skipLevelInGame = [](int level, int world) {
        TrackingManager::SkipLevelInGame(level, world);
    };
    LevelServiceHooks::completeBossLevel = [](int level) { TrackingManager::CompleteBossLevel(level); };
    LevelServiceHooks::cutsceneBoardSave = [](int level, int world) {
        TrackingManager::CutsceneBoardSave(level, world);
    };
    // This slot takes the level as text, unlike its neighbours, which take numbers.
    LevelServiceHooks::watchAdsDoCutScene = [](const std::string& level) {
        TrackingManager::WatchAdsDoCutScene(level);
    };
    AdsHooks::isVideoShowing = [] {
        AdsManager* ads = AdsManager::api();
        // Without a manager the answer is false, so callers that wait for a video to end are not
        // held up.
        return ads && ads->videoShowing();
    };
}
