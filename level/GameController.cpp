#include "level/GameController.h"

#include <algorithm>

#include "core/ConfigLoader.h"
#include "core/CoreHooks.h"
#include "core/DailyMissionsManager.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "level/BoostDamageItem.h"
#include "level/BoostHealthItem.h"
#include "level/LevelPlayHooks.h"
#include "platform/log/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"

using platform::Event;
using platform::Vec2;
using platform::Vec3;
using Position = GameController::Position;
using ObjectRef = GameController::ObjectRef;

Event<float> GameController::updateTargetYCameraEvent;
Event<Vec3> GameController::updateRevivalCameraEvent;
Event<float, float> GameController::zoomCameraEvent;
Event<> GameController::shakeCameraEvent;
Event<float> GameController::vibrateCameraEvent;
Event<> GameController::vibrateCameraYEvent;
Event<Vec3, float> GameController::vibrateCustomEvent;
Event<> GameController::shakeCameraWeakEvent;
Event<float> GameController::shakeCameraLoopEvent;
Event<float> GameController::updateBlendTimeEvent;
Event<Season, float> GameController::changeBackgroundEvent;
Event<const platform::Ref<platform::Component>&, bool> GameController::changeCameraOffsetEvent;
Event<bool> GameController::stopPlayerEvent;
Event<> GameController::resumePlayerEvent;
Event<const std::string&> GameController::changeSkinEvent;
Event<const std::string&, const std::string&> GameController::showCollectWeaponEffectEvent;
Event<int, Position> GameController::updateHeartEvent;
Event<bool> GameController::updateUpgradesEvent;
Event<> GameController::showProgressLevelEvent;
Event<> GameController::levelLoadedEvent;
Event<> GameController::readyEvent;
Event<> GameController::readyPlayEvent;
Event<Vec2, Vec2> GameController::finishEvent;
Event<> GameController::loadMapEvent;
Event<int> GameController::initUIEvent;
Event<int, Position, int> GameController::updatePointEvent;
Event<int> GameController::updateHealthEvent;
Event<std::optional<Vec2>> GameController::loadSavePointEvent;
Event<> GameController::checkedPointEvent;
Event<Vec2> GameController::buffHeartEvent;
Event<const std::string&, bool, const ObjectRef&> GameController::triggerEvent;
Event<const std::string&, Vec2> GameController::keyActiveEvent;
Event<bool> GameController::ballHurtEvent;
Event<> GameController::activeMagnetEvent;
Event<const std::any&> GameController::activeBoostItemEvent;
Event<const std::any&> GameController::useBoostItemEvent;
Event<int, Position, int> GameController::updateTreasureKeyEvent;
Event<QuitGameReason, bool> GameController::quitEvent;
Event<int, int> GameController::updateBossHpEvent;
Event<bool> GameController::activeInputEvent;
Event<> GameController::bossReadyEvent;
Event<> GameController::bossAppearEvent;
Event<int, Position> GameController::getCoinAdsEvent;
Event<Vec3> GameController::teleportEvent;
Event<Vec3> GameController::maskTeleClosedEvent;
Event<> GameController::skipCutsceneEvent;
Event<> GameController::maskSkipCutsceneClosedEvent;
Event<Weather, bool> GameController::updateWeatherEvent;
Event<bool> GameController::activateUIGameSceneEvent;
Event<> GameController::updateLevelCoinEvent;
Event<const ObjectRef&> GameController::monsterDeadEvent;
Event<const ObjectRef&> GameController::objectDestroyedEvent;
Event<const platform::AssetRef&, Position> GameController::objectCollectedEvent;
Event<InputTutorialType, InputTutorialTarget, bool> GameController::activateInputTutorialEvent;
Event<const std::shared_ptr<DamageDealerInfo>&, const ObjectRef&> GameController::showDamageEvent;
Event<int> GameController::keyPickupEvent;
Event<> GameController::boostItemEvent;
Event<> GameController::eatItemEvent;
Event<int> GameController::updateScoreEvent;
Event<int> GameController::activeTextEffectScoreEvent;
Event<> GameController::playerWinEvent;
std::string GameController::lastResult = "none";
int GameController::lastResultWorld = -1;
int GameController::lastResultLevel = -1;

namespace {
constexpr const char* kTag = "level";
// The stored frontier; the progress strip waits until the player is past the very first level.
constexpr const char* KEY_MAP_LEVEL = "map-level";
constexpr const char* KEY_WORLD_LEVEL = "world-level";
// Every fifth level from the remote back-to-home level on returns to the home view after a win.
constexpr int BACK_HOME_EVERY = 5;

const bool kResetRegistered = [] {
    platform::Statics::Register([] {
        using G = GameController;
        G::updateTargetYCameraEvent.Clear();
        G::updateRevivalCameraEvent.Clear();
        G::zoomCameraEvent.Clear();
        G::shakeCameraEvent.Clear();
        G::vibrateCameraEvent.Clear();
        G::vibrateCameraYEvent.Clear();
        G::vibrateCustomEvent.Clear();
        G::shakeCameraWeakEvent.Clear();
        G::shakeCameraLoopEvent.Clear();
        G::updateBlendTimeEvent.Clear();
        G::changeBackgroundEvent.Clear();
        G::changeCameraOffsetEvent.Clear();
        G::stopPlayerEvent.Clear();
        G::resumePlayerEvent.Clear();
        G::changeSkinEvent.Clear();
        G::showCollectWeaponEffectEvent.Clear();
        G::updateHeartEvent.Clear();
        G::updateUpgradesEvent.Clear();
        G::showProgressLevelEvent.Clear();
        G::levelLoadedEvent.Clear();
        G::readyEvent.Clear();
        G::readyPlayEvent.Clear();
        G::finishEvent.Clear();
        G::loadMapEvent.Clear();
        G::initUIEvent.Clear();
        G::updatePointEvent.Clear();
        G::updateHealthEvent.Clear();
        G::loadSavePointEvent.Clear();
        G::checkedPointEvent.Clear();
        G::buffHeartEvent.Clear();
        G::triggerEvent.Clear();
        G::keyActiveEvent.Clear();
        G::ballHurtEvent.Clear();
        G::activeMagnetEvent.Clear();
        G::activeBoostItemEvent.Clear();
        G::useBoostItemEvent.Clear();
        G::updateTreasureKeyEvent.Clear();
        G::quitEvent.Clear();
        G::updateBossHpEvent.Clear();
        G::activeInputEvent.Clear();
        G::bossReadyEvent.Clear();
        G::bossAppearEvent.Clear();
        G::getCoinAdsEvent.Clear();
        G::teleportEvent.Clear();
        G::maskTeleClosedEvent.Clear();
        G::skipCutsceneEvent.Clear();
        G::maskSkipCutsceneClosedEvent.Clear();
        G::updateWeatherEvent.Clear();
        G::activateUIGameSceneEvent.Clear();
        G::updateLevelCoinEvent.Clear();
        G::monsterDeadEvent.Clear();
        G::objectDestroyedEvent.Clear();
        G::objectCollectedEvent.Clear();
        G::activateInputTutorialEvent.Clear();
        G::showDamageEvent.Clear();
        G::keyPickupEvent.Clear();
        G::boostItemEvent.Clear();
        G::eatItemEvent.Clear();
        G::updateScoreEvent.Clear();
        G::activeTextEffectScoreEvent.Clear();
        G::playerWinEvent.Clear();
    });
    return true;
}();

GameInfo* Info() {
    return MainModel::gameInfo.get();
}
LevelResult* Result() {
    return MainModel::levelResult.get();
}

// The result the home view shows after a won level, and the frontier moved past it.
void WriteWinResult(GameInfo& info, LevelResult& result) {
    result.isComplete = true;
    result.oldCoin = MainModel::totalCoin; // the level's coins are already in the total
    result.coin = info.levelCoin;
    result.mapLevel = info.level;
    result.worldLevel = info.world;
    const int newStars = result.point - result.fakePoint;
    MainModel::UpdateTotalStar(newStars);
    MainModel::SaveCollectedStars(result.collectedStars);
    if (ConfigLoader* config = ConfigLoader::Instance())
        config->SaveMapLevel(info.level, info.world, newStars, info.playMode);
    LevelServiceHooks::CompleteLevel(info.level, info.world);
}
} // namespace

void GameController::InstallHooks() {
    LevelHooks::changeSkin = [](const std::string& skin) { ChangeSkin(skin); };
    LevelHooks::activateInputTutorial = [](InputTutorialType type, InputTutorialTarget target, bool active) {
        ActivateInputTutorial(type, target, active);
    };
    LevelHooks::subscribeMonsterDead = [](LevelHooks::MonsterDeadHandler handler) {
        return monsterDeadEvent.Add(std::move(handler));
    };
}

// ---- Phases

void GameController::Init() {
    if (!MainModel::gameInfo) {
        // The application opened straight into a level: play the frontier.
        const ConfigLoader* config = ConfigLoader::Instance();
        MainModel::InitGameInfo(config ? config->mapLevel() : 0, config ? config->worldLevel() : 0,
                                PlayMode::Normal);
    }
    GameInfo& info = *Info();
    updateHealthEvent.Raise(info.health);
    loadMapEvent.Raise();
    updateTreasureKeyEvent.Raise(info.treasureKeys, std::nullopt, 0);
    updateHeartEvent.Raise(MainModel::totalHeart, std::nullopt);
    LevelObjectHooks::ResetFollowables();
    HeroHooks::Init();
}

void GameController::LevelReady() {
    LevelResult* result = Result();
    initUIEvent.Raise(result ? result->maxPoint : 0);
    // Stars won in an earlier play count from the start, one at a time so the HUD fills slot by slot.
    for (int i = 0; result && i < result->fakePoint; ++i) {
        result->point += 1;
        updatePointEvent.Raise(result->remainPoint(), std::nullopt, 0);
        result = Result(); // a listener may have replaced the run
    }
    levelLoadedEvent.Raise();
    MainController::UpdateHeart(0);
    if (const GameInfo* info = Info(); info && info->playMode == PlayMode::Normal)
        LevelServiceHooks::StartLevel(info->level, info->world);
}

void GameController::Ready() {
    readyEvent.Raise();
    const GameInfo* info = Info();
    if (!info || info->playMode != PlayMode::Normal)
        return;
    platform::KvStore& store = platform::Storage::Current();
    if (store.GetInt(KEY_MAP_LEVEL, 0) != 0 || store.GetInt(KEY_WORLD_LEVEL, 0) != 0)
        ShowProgressLevel();
}

void GameController::ShowProgressLevel() {
    showProgressLevelEvent.Raise();
}
void GameController::ReadyPlay() {
    readyPlayEvent.Raise();
}

// ---- Rules of the run

void GameController::UpdateHealth(int heath) {
    GameInfo* info = Info();
    if (!info || info->health < 1 || info->immortal())
        return;
    info->startImmortalTime = platform::Time::time(); // heals restart the window too
    // Hearts stay within [0, 3]. A heart boost may have raised them above 3: a heal then keeps what the
    // boost gave but adds nothing, and a loss takes from it as usual.
    const int ceiling = std::max(MAX_HEALTH, info->health);
    info->health = std::clamp(info->health + heath, 0, ceiling);
    updateHealthEvent.Raise(info->health);
    if (heath < 0)
        ballHurtEvent.Raise(info->health < 1);
}

void GameController::SavePoint(Vec2 position) {
    if (GameInfo* info = Info())
        info->savePoint = position;
    checkedPointEvent.Raise();
}

void GameController::UpdateCoin(int value) {
    if (GameInfo* info = Info())
        info->levelCoin += value;
    updateLevelCoinEvent.Raise();
}

void GameController::GetCoinAdsIngame(int value, Position objAdsPos) {
    getCoinAdsEvent.Raise(value, objAdsPos);
}

void GameController::UpdatePoint(int value, int starID, Position itemPos, int direction) {
    LevelResult* result = Result();
    if (!result)
        return;
    result->point += value;
    result->collectedStars += std::to_string(starID) + ",";
    if (const GameInfo* info = Info(); info && info->playMode == PlayMode::Normal)
        UpdatePointStars(value);
    updatePointEvent.Raise(result->remainPoint(), itemPos, direction);
}

void GameController::SetMaxPoint() {
    if (LevelResult* result = Result())
        result->maxPoint += 1;
}

void GameController::SetStartPoint() {
    if (LevelResult* result = Result())
        result->fakePoint += 1;
}

void GameController::UpdatePointStars(int star) {
    activeTextEffectScoreEvent.Raise(star);
    updateScoreEvent.Raise(star);
}

void GameController::UpdatePointMonster(int point) {
    updateScoreEvent.Raise(point);
}

void GameController::UpdateHeart(int heart, Position itemPos) {
    MainModel::UpdateHeart(heart);
    updateHeartEvent.Raise(MainModel::totalHeart, itemPos);
}

void GameController::PickupKey(const std::string& key) {
    GameInfo* info = Info();
    if (!info)
        return;
    info->AddKey(key);
    keyPickupEvent.Raise(int(info->keys.size()));
}

void GameController::RemoveKey(const std::string& key) {
    GameInfo* info = Info();
    if (!info)
        return;
    info->RemoveKey(key);
    keyPickupEvent.Raise(int(info->keys.size()));
}

void GameController::ActiveKey(const std::string& key, Vec2 position) {
    if (const GameInfo* info = Info(); info && info->HasKey(key))
        keyActiveEvent.Raise(key, position);
}

void GameController::UpdateKeyTreasure(int value, Position itemPos, int direction) {
    GameInfo* info = Info();
    if (!info)
        return;
    info->treasureKeys += value;
    updateTreasureKeyEvent.Raise(info->treasureKeys, itemPos, direction);
}

void GameController::ObjectCollected(const platform::AssetRef& sprite, Position pos) {
    objectCollectedEvent.Raise(sprite, pos);
}

void GameController::ActiveMagnet() {
    activeMagnetEvent.Raise();
}

void GameController::ActiveBoostItem(const std::any& item) {
    activeBoostItemEvent.Raise(item);
}

// A boost takes effect when it is taken (bought or watched for), not when it is offered.
void GameController::UseBoostItem(const std::any& item) {
    if (GameInfo* info = Info()) {
        if (const auto* health = std::any_cast<BoostHealthItem>(&item))
            info->health = info->health * health->ratio;
        else if (const auto* damage = std::any_cast<BoostDamageItem>(&item))
            info->damageRatio = std::max(1, damage->ratio);
    }
    useBoostItemEvent.Raise(item);
}
void GameController::BoostItem() {
    boostItemEvent.Raise();
}
void GameController::EatItem() {
    eatItemEvent.Raise();
}

void GameController::KeepSkin(const std::string& skin) {
    if (LevelResult* result = Result())
        result->skin = skin;
    MainModel::SetAvailableSkinToCollect(skin);
}

void GameController::KeepWeapon(const std::string& weaponSkinName) {
    if (LevelResult* result = Result())
        result->weapon = weaponSkinName;
    MainModel::SetAvailableWeaponToCollect(weaponSkinName);
}

void GameController::ShowCollectWeaponEffect(const std::string& skin, const std::string& weapon) {
    showCollectWeaponEffectEvent.Raise(skin, weapon);
}

void GameController::CollectWeapon(const std::string& weaponSkinName) {
    MainModel::BuyWeapon(weaponSkinName);
    MainModel::SetCurrentWeapon(weaponSkinName);
    const ConfigLoader* config = ConfigLoader::Instance();
    if (const WeaponConfig* weapon = config ? config->config.GetWeaponBySkinName(weaponSkinName) : nullptr)
        MainController::EquipWeapon(weapon->weaponName);
}

void GameController::ChangeSkin(const std::string& skin) {
    changeSkinEvent.Raise(skin);
}
void GameController::UpdateUpgrades(bool updateHealth) {
    updateUpgradesEvent.Raise(updateHealth);
}

void GameController::DoTrigger(const std::string& key, bool state, const ObjectRef& triggerSource) {
    triggerEvent.Raise(key, state, triggerSource);
}

void GameController::MonsterDead(const ObjectRef& monster) {
    monsterDeadEvent.Raise(monster);
    if (LevelResult* result = Result())
        result->monsterKilled += 1;
}

void GameController::ObjectDestroyed(const ObjectRef& obj) {
    objectDestroyedEvent.Raise(obj);
}

void GameController::ShowDamage(const std::shared_ptr<DamageDealerInfo>& info,
                                const ObjectRef& hitTransform) {
    showDamageEvent.Raise(info, hitTransform);
}

void GameController::BossAppear() {
    ActiveInput(false);
    bossAppearEvent.Raise();
}

void GameController::BossReady() {
    ActiveInput(true);
    bossReadyEvent.Raise();
}

void GameController::UpdateBossHp(int max, int current) {
    updateBossHpEvent.Raise(max, current);
}

// ---- Camera, background, weather

void GameController::UpdateTargetYCamera(float y) {
    updateTargetYCameraEvent.Raise(y);
}
void GameController::ZoomCamera(float ratio, float time) {
    zoomCameraEvent.Raise(ratio, time);
}
void GameController::ShakeCamera() {
    shakeCameraEvent.Raise();
}
void GameController::ShakeCameraWeak() {
    shakeCameraWeakEvent.Raise();
}
void GameController::ShakeCameraLoop(float time) {
    shakeCameraLoopEvent.Raise(time);
}
void GameController::VibrateCamera(float force) {
    vibrateCameraEvent.Raise(force);
}
void GameController::VibrateCameraY() {
    vibrateCameraYEvent.Raise();
}
void GameController::VibrateCustom(Vec3 vibration, float duration) {
    vibrateCustomEvent.Raise(vibration, duration);
}
void GameController::UpdateBlendTime(float time) {
    updateBlendTimeEvent.Raise(time);
}
void GameController::ChangeBackground(Season targetSeason, float fadeTime) {
    changeBackgroundEvent.Raise(targetSeason, fadeTime);
}
void GameController::ChangeCameraOffset(const platform::Ref<platform::Component>& zone, bool change) {
    changeCameraOffsetEvent.Raise(zone, change);
}
void GameController::UpdateWeather(Weather weather, bool active) {
    updateWeatherEvent.Raise(weather, active);
}
void GameController::Teleport(Vec3 destination) {
    teleportEvent.Raise(destination);
}
void GameController::MaskTeleClosed(Vec3 destination) {
    maskTeleClosedEvent.Raise(destination);
}
void GameController::SkipCutscene() {
    skipCutsceneEvent.Raise();
}
void GameController::MaskSkipCutsceneClosed() {
    maskSkipCutsceneClosedEvent.Raise();
}

// ---- Controls and HUD

void GameController::StopPlayer(bool isFinish) {
    stopPlayerEvent.Raise(isFinish);
}
void GameController::ResumePlayer() {
    resumePlayerEvent.Raise();
}
void GameController::ActiveInput(bool active) {
    activeInputEvent.Raise(active);
}
void GameController::ActivateInputTutorial(InputTutorialType type, InputTutorialTarget target,
                                           bool toActive) {
    activateInputTutorialEvent.Raise(type, target, toActive);
}
void GameController::ActivateUI(bool toActive) {
    activateUIGameSceneEvent.Raise(toActive);
}

// ---- The end of the level

void GameController::Finish(Vec3 startFinishPoint, Vec3 finishPoint) {
    finishEvent.Raise(startFinishPoint.xy(), finishPoint.xy());
    StopPlayer(true);
}

void GameController::PlayerWin() {
    playerWinEvent.Raise();
}

void GameController::RestartLevel() {
    StopPlayer(false);
    const LevelResult* result = Result();
    const bool bonusHeart = result && result->bonusHeart > 0;
    if (MainModel::totalHeart <= 0 && !bonusHeart) {
        // The revive panel offers a rewarded video; it revives or fails the level itself.
        if (MainController::CanOpenPopup(PopupType::ReviveStick)) {
            MainController::OpenPopup(PopupType::ReviveStick, true);
            return;
        }
        platform::Log::Info(kTag, "No revive panel can be opened; the level fails");
        FailLevel();
        Quit(QuitGameReason::Fail, false);
        return;
    }
    // A bonus heart revives for free and is kept for the rest of the run.
    if (result && !bonusHeart)
        MainController::UpdateHeart(-1);
    Revive();
}

void GameController::Revive() {
    GameInfo* info = Info();
    if (!info)
        return;
    if (!info->savePoint) {
        RestartGame(false);
        return;
    }
    ActiveInput(true);
    MainModel::ResetSavePoint();
    updateHealthEvent.Raise(info->health);
    updateRevivalCameraEvent.Raise(Vec3(info->savePoint->x, info->savePoint->y, 0));
}

void GameController::BuffHeart() {
    const GameInfo* info = Info();
    if (!info || !info->savePoint)
        return;
    buffHeartEvent.Raise(*info->savePoint);
}

void GameController::DoRevival() {
    const GameInfo* info = Info();
    loadSavePointEvent.Raise(info ? info->savePoint : std::nullopt);
    HeroHooks::UpdatePlayerImmunity(true, false);
    // The hero's hub clamps to the maximum, so this refills whatever is left.
    HeroHooks::UpdatePlayerHp(RemoteConfig::defaultHP + MainModel::extraHP);
}

void GameController::CompleteLevel() {
    MainModel::WriteFinish([] { CompleteLevelWrites(); });
}

void GameController::CompleteLevelWrites() {
    GameInfo* info = Info();
    LevelResult* result = Result();
    if (!info || !result || result->isComplete)
        return;
    if (!result->skin.empty())
        MainModel::hasTriedSkin = true;
    // The guard comes before the credit: the hero's win animation and the level-end popups may both end
    // the level, and its coins are credited once.
    result->isComplete = true;
    lastResult = "won";
    lastResultWorld = info->world;
    lastResultLevel = info->level;
    const int coins =
        platform::Math::CoinsFromUnits(info->levelCoin, MainModel::extraCoin, MainModel::hasBonusLevelCoin);
    MainModel::UpdateTotalCoin(coins);
    DailyMissionsManager::OnCoinCollect(coins);

    if (info->playMode == PlayMode::Boss) {
        DailyMissionsManager::OnBossModeComplete();
        const int level = info->level;
        Quit(QuitGameReason::Win, false);
        LevelServiceHooks::CompleteBossLevel(level);
        return;
    }

    ConfigLoader* config = ConfigLoader::Instance();
    // The lucky wheel follows the frontier's level, not the level just played.
    std::optional<LevelConfig> frontier =
        config ? config->GetLevel(config->worldLevel(), config->mapLevel(), PlayMode::Normal) : std::nullopt;
    // A level-end popup that nothing can open falls through to writing the result here.
    std::optional<PopupType> popup;
    if (frontier && frontier->showSpin)
        popup = PopupType::Win;
    else if (RemoteConfig::useLevelComplete)
        popup = PopupType::LevelComplete;
    if (popup && !MainController::CanOpenPopup(*popup)) {
        platform::Log::Info(kTag,
                            "No level-end popup ({0}) can be opened; the result is written and play goes on",
                            int(*popup));
        popup.reset();
    }
    // The stars and the progress are stored here, once, before any popup opens: a popup only shows them.
    const bool replay = result->isReplay;
    const int running = result->fakeLevelIndex;
    WriteWinResult(*info, *result);
    if (popup) {
        MainController::OpenPopup(*popup, true);
    } else {
        const int backToMain = RemoteConfig::levelBackToMain;
        const bool nextAtOnce =
            config && !replay && (running < backToMain || (running - backToMain) % BACK_HOME_EVERY != 0);
        // A replayed level has no next level to run on to: it returns home with its result.
        if (nextAtOnce)
            MainController::PlayGame(config->worldLevel(), config->mapLevel(), PlayMode::Normal);
        else
            Quit(QuitGameReason::Win, false);
    }
    DailyMissionsManager::OnLevelComplete();
}

void GameController::FailLevel() {
    const GameInfo* info = Info();
    LevelResult* result = Result();
    if (!info || !result)
        return;
    result->isComplete = false;
    lastResult = "failed";
    lastResultWorld = info->world;
    lastResultLevel = info->level;
    result->oldCoin = MainModel::totalCoin;
    result->coin = 0;
    result->mapLevel = info->level;
    result->worldLevel = info->world;
    if (result->playMode == PlayMode::Normal)
        LevelServiceHooks::FailLevel(info->level, info->world);
}

void GameController::Quit(QuitGameReason reason, bool force) {
    quitEvent.Raise(reason, force);
}

void GameController::RestartGame(bool force) {
    if (const GameInfo* info = Info())
        MainModel::InitGameInfo(info->level, info->world, info->playMode);
    Quit(QuitGameReason::Restart, force);
}

void GameController::QuitLevel() {
    MainModel::levelResult = nullptr; // the home view shows no result
    Quit(QuitGameReason::Back, true);
}

void GameController::SkipLevel() {
    const GameInfo* info = Info();
    if (!info) {
        Quit(QuitGameReason::Skip, true);
        return;
    }
    const int level = info->level;
    const int world = info->world;
    const PlayMode playMode = info->playMode;
    LevelServiceHooks::SkipLevelInGame(level, world);
    ConfigLoader* config = ConfigLoader::Instance();
    if (config) {
        config->SaveMapLevel(level, world, 0, playMode); // passed with no stars
        MainModel::InitGameInfo(config->mapLevel(), config->worldLevel(), playMode);
    } else {
        platform::Log::Warn(kTag, "No level configuration; the skipped level {0}/{1} is played again", level,
                            world);
        MainModel::InitGameInfo(level, world, playMode);
    }
    Quit(QuitGameReason::Skip, true);
}
