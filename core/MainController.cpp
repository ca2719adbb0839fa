/*
 * Connects game features to views through static events, so that a caller needs no reference to
 * the views that react. A change to coins, crystals or hearts goes to MainModel first, which
 * checks and stores it, and the event follows only when it was accepted. The level flows prepare
 * the run with MainModel::InitGameInfo, then pass a continuation to DoSceneTrasition that finally
 * raises openSceneEvent for the Game scene. LoadConfig has to come before changes to the totals,
 * because MainModel writes its whole profile on each save.
 */
#include "core/MainController.h"

#include "core/ConfigLoader.h"
#include "core/CoreHooks.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"

using platform::Event;

Event<SceneType> MainController::openSceneEvent;
Event<SceneType> MainController::readySceneEvent;
Event<bool, MainController::Action> MainController::sceneTransitionEvent;
Event<PopupType, bool> MainController::openPopupEvent;
Event<PopupType, bool> MainController::closePopupEvent;
Event<> MainController::finishPopupEvent;
Event<bool> MainController::activeReadyEvent;
Event<int> MainController::updateCoinEvent;
Event<int> MainController::updateCoinFakeEvent;
Event<int> MainController::updateCrystalEvent;
Event<int> MainController::updateHeartEvent;
// Carries MainModel::levelResult as it stands, which is null until InitGameInfo has run once, so
// subscribers need to accept an empty pointer.
Event<std::shared_ptr<LevelResult>> MainController::updateLevelResultEvent;
Event<> MainController::claimX2DailyRewardEvent;
Event<const std::string&> MainController::noticeEvent;
// The bonus events carry the amount added, while updateHeartEvent, updateCrystalEvent and
// updateCoinEvent carry the value to display.
Event<int> MainController::bonusHeartEvent;
Event<int> MainController::bonusCrystalEvent;
Event<int> MainController::bonusCoinEvent;
Event<> MainController::resetUiEvent;
Event<bool, int> MainController::activeLoadingEvent;
Event<> MainController::updateSpinEvent;
Event<> MainController::updateKeyTreasureEvent;
Event<> MainController::notifyRewardsEvent;
Event<int, int> MainController::showWorldLevelsEvent;
Event<bool> MainController::worldChangeEvent;
Event<std::shared_ptr<LevelResult>> MainController::showLevelResultInLevelSelectionEvent;
Event<PopupType, bool> MainController::activeHandOnButtonEvent;
Event<PlayMode, bool> MainController::activateEventModeView;
Event<PlayMode, bool> MainController::introduceNewModeEvent;
Event<> MainController::updateCharacterEvent;
Event<const std::string&> MainController::equipWeaponEvent;

namespace {
constexpr const char* kTag = "core";
// Interstitial and rewarded-video placements of the flows.
constexpr const char* PLACEMENT_PLAY = "PLAY";
constexpr const char* PLACEMENT_REPLAY = "REPLAY_LEADERBOARD";
constexpr const char* PLACEMENT_SKIP_LEVEL = "WATCH_AD_SKIP_LEVEL";
constexpr const char* IMPRESSION_REPLAY = "IMPRESSION_SELECT_LEVEL_REPLAY";

// The constant exists for its initializer, which registers the reset below while this file's
// statics are being set up. An event added to the class needs a Clear() here as well, or its
// subscribers would survive a reset.
const bool kResetRegistered = [] {
    platform::Statics::Register([] {
        using M = MainController;
        M::openSceneEvent.Clear();
        M::readySceneEvent.Clear();
        M::sceneTransitionEvent.Clear();
        M::openPopupEvent.Clear();
        // The two popup hooks are plain std::function objects, not events, so they are emptied by
        // assignment. CanOpenPopup and CloseTopPopup then answer false until new hooks are
        // installed.
        M::canOpenPopup = nullptr;
        M::closeTopPopup = nullptr;
        M::closePopupEvent.Clear();
        M::finishPopupEvent.Clear();
        M::activeReadyEvent.Clear();
        M::updateCoinEvent.Clear();
        M::updateCoinFakeEvent.Clear();
        M::updateCrystalEvent.Clear();
        M::updateHeartEvent.Clear();
        M::updateLevelResultEvent.Clear();
        M::claimX2DailyRewardEvent.Clear();
        M::noticeEvent.Clear();
        M::bonusHeartEvent.Clear();
        M::bonusCrystalEvent.Clear();
        M::bonusCoinEvent.Clear();
        M::resetUiEvent.Clear();
        M::activeLoadingEvent.Clear();
        M::updateSpinEvent.Clear();
        M::updateKeyTreasureEvent.Clear();
        M::notifyRewardsEvent.Clear();
        M::showWorldLevelsEvent.Clear();
        M::worldChangeEvent.Clear();
        M::showLevelResultInLevelSelectionEvent.Clear();
        M::activeHandOnButtonEvent.Clear();
        M::activateEventModeView.Clear();
        M::introduceNewModeEvent.Clear();
        M::updateCharacterEvent.Clear();
        M::equipWeaponEvent.Clear();
    });
    return true;
}();

// A plain function that converts to Action, so the same last step can serve as the cover's action
// and as the interstitial's callback.
void OpenGame() {
    MainController::OpenScene(SceneType::Game);
}
} // namespace

// ---- Scenes

void MainController::OpenScene(SceneType sceneType) {
    // Only announces the request; loading the scene is the work of whoever subscribes.
    openSceneEvent.Raise(sceneType);
}

void MainController::SceneReady(SceneType sceneType) {
    readySceneEvent.Raise(sceneType);
}

// The action travels with the event and a subscriber has to run it. With no subscriber, Raise
// would lose it and the flow would stop, hence the check first.
void MainController::DoSceneTrasition(bool isOpen, Action action) {
    if (!sceneTransitionEvent.HasSubscribers()) {
        platform::Log::Debug(kTag, "No cover overlay is listening; the transition's action runs at once");
        // An empty std::function throws when called, so a transition without an action is tested
        // for here.
        if (action)
            action();
        return;
    }
    // The action is moved into the event, so nothing after this line may use it.
    sceneTransitionEvent.Raise(isOpen, std::move(action));
}

// Raises no event: views that already listen see the loaded values only when a later call raises
// one.
void MainController::LoadConfig() {
    MainModel::LoadConfig();
}

// ---- Totals

bool MainController::UpdateCoin(int coin) {
    // A negative coin is a spend. With a total of 100, -30 stores 70 and raises 70, while -130
    // returns false before any event.
    if (!MainModel::UpdateTotalCoin(coin))
        return false;
    // Raised after the model has changed, so a subscriber that reads MainModel::totalCoin finds
    // the same number as in the event.
    updateCoinEvent.Raise(MainModel::totalCoin);
    NotifyRewards();
    return true;
}

// Changes the profile just as UpdateCoin does, but raises the amount instead of the new total:
// with 100 coins, a bonus of 20 stores 120 and raises 20. Subscribers of updateCoinEvent are not
// told.
bool MainController::BonusCoin(int coin) {
    if (!MainModel::UpdateTotalCoin(coin))
        return false;
    bonusCoinEvent.Raise(coin);
    NotifyRewards();
    return true;
}

// Works like UpdateCoin, except that notifyRewardsEvent is not raised; only the two coin
// operations do that.
bool MainController::UpdateCrystal(int crystal) {
    if (!MainModel::UpdateCrystal(crystal))
        return false;
    updateCrystalEvent.Raise(MainModel::totalCrystal);
    return true;
}

bool MainController::BonusCrystal(int crystal) {
    if (!MainModel::UpdateCrystal(crystal))
        return false;
    bonusCrystalEvent.Raise(crystal);
    return true;
}

// A total of 3 with -1 stores 2 and raises 2; with a total of 0 the same call is refused.
bool MainController::UpdateHeart(int heart) {
    if (!MainModel::UpdateHeart(heart))
        return false;
    updateHeartEvent.Raise(MainModel::totalHeart);
    return true;
}

// Raises the change, not the total. The refusal rule is the same as for UpdateHeart, since both go
// through MainModel::UpdateHeart.
bool MainController::BonusHeart(int heart) {
    if (!MainModel::UpdateHeart(heart))
        return false;
    bonusHeartEvent.Raise(heart);
    return true;
}

// Uses the same event as a real update, so subscribers cannot tell the two apart and show this
// value until the next raise. MainModel::totalCoin remains the true count.
void MainController::SimulateUpdateCoin(int value) {
    updateCoinEvent.Raise(value);
}
void MainController::SimulateUpdateCrystal(int value) {
    updateCrystalEvent.Raise(value);
}
void MainController::SimulateUpdateHeart(int value) {
    updateHeartEvent.Raise(value);
}
// Has an event of its own, so subscribers of updateCoinEvent do not react to it.
void MainController::UpdateFakeCoin(int finalCoin) {
    updateCoinFakeEvent.Raise(finalCoin);
}

// levelResult is null before the first run, and then nothing is credited. The reset event is
// raised in both cases.
void MainController::X2LevelReward() {
    if (MainModel::levelResult)
        BonusCoin(MainModel::levelResult->coin * (MainModel::extraCoin + 3));
    resetUiEvent.Raise();
}

// ---- Skins and weapons

void MainController::BuySkinWithCoin(const std::string& skin) {
    // The purchase is in the model and saved before the analytics call is made.
    MainModel::BuySkin(skin);
    TrackingHooks::UnlockSkin(skin);
}

void MainController::BuySkinWithAds(const std::string& skin) {
    MainModel::BuySkin(skin);
    TrackingHooks::UnlockSkin(skin);
}

// Records the weapon without a tracking call, unlike the skin purchases, and does not select it;
// SelectWeapon does that.
void MainController::BuyWeaponWithCoin(const std::string& weaponSkinName) {
    MainModel::BuyWeapon(weaponSkinName);
}

void MainController::BuyWeaponWithAds(const std::string& weaponSkinName) {
    MainModel::BuyWeapon(weaponSkinName);
}

// Does not check that the skin is unlocked, so that is up to the caller. The event has no payload:
// subscribers read the choice from MainModel, which is why the model is set first.
void MainController::SelectSkin(const std::string& skin) {
    MainModel::SetCurrentSkin(skin);
    updateCharacterEvent.Raise();
}

void MainController::SelectWeapon(const std::string& weaponSkinName) {
    MainModel::SetCurrentWeapon(weaponSkinName);
    updateCharacterEvent.Raise();
}

// A trial lives in memory only: SaveAllInfo does not write trySkin, and both SelectSkin and the
// next InitGameInfo clear it.
void MainController::TrySkin(const std::string& skin) {
    MainModel::trySkin = skin;
    LevelHooks::ChangeSkin(skin);
}

// Remembers the weapon's skin name for the trial, then equips it in the usual way, so a weapon
// tried for the first time also enters the stored equipped list. If the weapon has no config,
// tryWeapon keeps its earlier value.
void MainController::TryWeapon(WeaponName weaponName) {
    if (const ConfigLoader* loader = ConfigLoader::Instance()) {
        if (const WeaponConfig* weapon = loader->config.GetWeapon(weaponName))
            MainModel::tryWeapon = weapon->weapon.skin;
    }
    EquipWeapon(weaponName);
}

// The event is raised even when the weapon is already in the list, because the character still has
// to switch to it. Only the tutorial and the save are limited to the first equip.
void MainController::EquipWeapon(WeaponName newWeapon) {
    if (const ConfigLoader* loader = ConfigLoader::Instance()) {
        if (const WeaponConfig* weapon = loader->config.GetWeapon(newWeapon))
            equipWeaponEvent.Raise(weapon->weapon.skin);
    }
    // The equipped list holds enum names, whereas the event above carries the skin name from the
    // config; the two must not be mixed.
    const std::string name = EnumName(newWeapon);
    for (const std::string& equipped : MainModel::equipedWeapons)
        if (equipped == name)
            return;
    // The axe's first equip teaches holding the fight button.
    if (newWeapon == WeaponName::BattleAxe)
        LevelHooks::ActivateInputTutorial(InputTutorialType::Hold, InputTutorialTarget::Fight, true);
    // Comes after the search above; if the name were stored earlier, the search would find it and
    // the tutorial would never start.
    MainModel::SaveEquipWeapons(newWeapon);
}

// ---- Popups, notices, home view

std::function<bool(PopupType)> MainController::canOpenPopup;

bool MainController::CanOpenPopup(PopupType type) {
    // The hook is tested before it is called, because calling an empty std::function throws.
    // Without a popup hub the answer is false.
    return canOpenPopup && canOpenPopup(type);
}

std::function<bool()> MainController::closeTopPopup;

bool MainController::CloseTopPopup() {
    return closeTopPopup && closeTopPopup();
}

void MainController::OpenPopup(PopupType type, bool playAnim) {
    openPopupEvent.Raise(type, playAnim);
}
void MainController::ClosePopup(PopupType type, bool playAnim) {
    closePopupEvent.Raise(type, playAnim);
}
void MainController::FinishPopup() {
    finishPopupEvent.Raise();
}
void MainController::ShowNotice(const std::string& message) {
    noticeEvent.Raise(message);
}

void MainController::ActiveLoading(bool active, int childIndex) {
    // The newer cover overlay has its own loading look; the fader stays hidden.
    if (RemoteConfig::useVMask)
        return;
    activeLoadingEvent.Raise(active, childIndex);
}

void MainController::ActiveReady(bool ready) {
    activeReadyEvent.Raise(ready);
}
void MainController::ActiveHandOnButton(PopupType targetButton, bool toActive) {
    activeHandOnButtonEvent.Raise(targetButton, toActive);
}
void MainController::ActivateEventModeView(PlayMode playMode, bool toShow) {
    activateEventModeView.Raise(playMode, toShow);
}
void MainController::ClaimX2DailyReward() {
    claimX2DailyRewardEvent.Raise();
}
void MainController::NotifyRewards() {
    notifyRewardsEvent.Raise();
}
void MainController::ChangeWorld(bool init) {
    worldChangeEvent.Raise(init);
}
void MainController::ShowWorldLevels(int worldIndex) {
    showWorldLevelsEvent.Raise(worldIndex, 0);
}
void MainController::ShowResultInLevelSelection(std::shared_ptr<LevelResult> result) {
    showLevelResultInLevelSelectionEvent.Raise(std::move(result));
}

// Without a ConfigLoader the event still goes out, but the mode is not recorded as introduced.
void MainController::IntroduceNewMode(PlayMode mode, bool toShow) {
    introduceNewModeEvent.Raise(mode, toShow);
    if (ConfigLoader* loader = ConfigLoader::Instance())
        loader->SaveIntroducedModes(mode);
}

// Replays current state to the home view, for subscribers that missed the earlier events. Coins
// and crystals are not part of it.
void MainController::UpdateUI() {
    updateCharacterEvent.Raise();
    updateLevelResultEvent.Raise(MainModel::levelResult);
    updateHeartEvent.Raise(MainModel::totalHeart);
    updateSpinEvent.Raise();
    updateKeyTreasureEvent.Raise();
    ChangeWorld(true);
}

// ---- Level flows

void MainController::PlayGame(int world, int level, PlayMode playMode) {
    // Must come first: it creates the levelResult that the replay branch reads without a null
    // check. Note the order of the arguments, level before world, the reverse of this method's;
    // both are int, so the compiler would accept a swap.
    MainModel::InitGameInfo(level, world, playMode);
    if (playMode == PlayMode::Boss) {
        const ConfigLoader* loader = ConfigLoader::Instance();
        // For a boss run the level is the key of the boss config. The notification is cleared only
        // if this boss is the one it announces.
        if (const BossConfig* boss = loader ? loader->config.GetBoss(level) : nullptr)
            MainModel::ClearNotiBossUnlock(boss->bossName);
    } else if (MainModel::levelResult->isReplay) {
        TrackingHooks::Impression(IMPRESSION_REPLAY);
    }
    TransitionSceneGame();
}

// Chooses what happens once the screen is covered: open the game directly, or show an interstitial
// that opens it afterwards.
void MainController::TransitionSceneGame() {
    Action continuation;
    if (!RemoteConfig::showIntersNextLevel || MainModel::disableIntersNextLevel) {
        // The flag is good for one start. Cleared here, it suppresses one interstitial, and the
        // next call follows the remote setting again.
        MainModel::disableIntersNextLevel = false;
        continuation = OpenGame;
    } else {
        continuation = [] { AdsHooks::ShowInterstitial(PLACEMENT_PLAY, OpenGame); };
    }
    // Covered first: the interstitial, when one shows, plays over the covered screen.
    DoSceneTrasition(false, std::move(continuation));
}

// Saves the frontier level as passed, then starts a run from the position the loader holds after
// that save. Without a ConfigLoader nothing is saved or opened.
void MainController::SkipLevel() {
    auto skip = [] {
        ConfigLoader* loader = ConfigLoader::Instance();
        if (!loader)
            return;
        // The home view skips the player's Normal frontier, whatever mode the last run was played in: the
        // video buys the next level, never a boss fight.
        loader->SaveMapLevel(loader->mapLevel(), loader->worldLevel(), 0, PlayMode::Normal);
        // The loader is asked again on purpose: the values read before SaveMapLevel may no longer
        // be the current ones.
        MainModel::InitGameInfo(loader->mapLevel(), loader->worldLevel(), PlayMode::Normal);
        DoSceneTrasition(false, OpenGame);
    };
    // Development builds skip without the video and its analytics event.
    if (platform::Device::IsDevBuild()) {
        skip();
        return;
    }
    // skip is captured by value, since the callback can run after this method has returned and its
    // locals are gone.
    AdsHooks::ShowVideoReward(PLACEMENT_SKIP_LEVEL, [skip] {
        if (const ConfigLoader* loader = ConfigLoader::Instance())
            TrackingHooks::SkipLevelHome(loader->mapLevel(), loader->worldLevel());
        // Comes after the analytics event, which has to report the position at which the video was
        // watched, before the save can change it.
        skip();
    });
}

// Consults neither showIntersNextLevel nor disableIntersNextLevel, so a pending disable flag stays
// set for the next TransitionSceneGame.
void MainController::ReplayGame(int world, int level, PlayMode playMode) {
    MainModel::InitGameInfo(level, world, playMode);
    // Here the interstitial comes before the cover.
    AdsHooks::ShowInterstitial(PLACEMENT_REPLAY, [] { DoSceneTrasition(false, OpenGame); });
}
