#pragma once
// The application's event hub. Every feature that changes a profile total, opens or closes a popup,
// switches between the home view and the level view, or shows a notice calls one of its operations; each
// updates the profile first, then raises its event (only when someone listens). It also holds the flows
// that start a level from outside one: play, skip level and replay.
#include <functional>
#include <memory>
#include <string>

#include "core/GameEnums.h"
#include "core/GameInfo.h"
#include "platform/event/Event.h"

class MainController {
public:
    using Action = std::function<void()>;

    static platform::Event<SceneType> openSceneEvent;
    static platform::Event<SceneType> readySceneEvent;
    // isOpen false covers the screen and runs the action once covered; true uncovers, then runs it.
    static platform::Event<bool, Action> sceneTransitionEvent;
    static platform::Event<PopupType, bool> openPopupEvent;
    static platform::Event<PopupType, bool> closePopupEvent;
    static platform::Event<> finishPopupEvent;
    static platform::Event<bool> activeReadyEvent;
    static platform::Event<int> updateCoinEvent;
    static platform::Event<int> updateCoinFakeEvent;
    static platform::Event<int> updateCrystalEvent;
    static platform::Event<int> updateHeartEvent;
    static platform::Event<std::shared_ptr<LevelResult>> updateLevelResultEvent;
    static platform::Event<> claimX2DailyRewardEvent;
    static platform::Event<const std::string&> noticeEvent;
    static platform::Event<int> bonusHeartEvent;
    static platform::Event<int> bonusCrystalEvent;
    static platform::Event<int> bonusCoinEvent;
    static platform::Event<> resetUiEvent;
    static platform::Event<bool, int> activeLoadingEvent;
    static platform::Event<> updateSpinEvent;
    static platform::Event<> updateKeyTreasureEvent;
    static platform::Event<> notifyRewardsEvent;
    static platform::Event<int, int> showWorldLevelsEvent;
    static platform::Event<bool> worldChangeEvent;
    static platform::Event<std::shared_ptr<LevelResult>> showLevelResultInLevelSelectionEvent;
    static platform::Event<PopupType, bool> activeHandOnButtonEvent;
    static platform::Event<PlayMode, bool> activateEventModeView;
    static platform::Event<PlayMode, bool> introduceNewModeEvent;
    static platform::Event<> updateCharacterEvent;
    static platform::Event<const std::string&> equipWeaponEvent;

    // Scenes.
    static void OpenScene(SceneType sceneType);
    static void SceneReady(SceneType sceneType);
    // Runs the cover overlay. Without an overlay listening, the action runs at once: a flow must never
    // stall because a view has no overlay.
    static void DoSceneTrasition(bool isOpen, Action action);
    // Loads the profile from the store and writes it back once (the loading screen).
    static void LoadConfig();

    // Totals: the profile first, then the event. A spend the total cannot cover is refused: nothing
    // changes, no event is raised and false is returned.
    static bool UpdateCoin(int coin);
    static bool BonusCoin(int coin);
    static bool UpdateCrystal(int crystal);
    static bool BonusCrystal(int crystal);
    static bool UpdateHeart(int heart);
    static bool BonusHeart(int heart);
    // Displayed counts only; the profile is not touched.
    static void SimulateUpdateCoin(int value);
    static void SimulateUpdateCrystal(int value);
    static void SimulateUpdateHeart(int value);
    static void UpdateFakeCoin(int finalCoin);
    // Credits the last level's coins once more, then resets the home view's counters.
    static void X2LevelReward();

    // Skins and weapons. The price is the caller's to take first (UpdateCoin(-price), which refuses what
    // the player cannot afford); these only record the purchase.
    static void BuySkinWithCoin(const std::string& skin);
    static void BuySkinWithAds(const std::string& skin);
    static void BuyWeaponWithCoin(const std::string& weaponSkinName);
    static void BuyWeaponWithAds(const std::string& weaponSkinName);
    static void SelectSkin(const std::string& skin);
    static void SelectWeapon(const std::string& weaponSkinName);
    static void TrySkin(const std::string& skin);
    static void TryWeapon(WeaponName weaponName);
    static void EquipWeapon(WeaponName newWeapon);

    // Popups, notices and the home view.
    static void OpenPopup(PopupType type, bool playAnim);
    // Whether a popup of this type can be opened: the popup hub installs the answer while it stands. A
    // flow that would wait on a popup nobody opens takes the way that needs none.
    static std::function<bool(PopupType)> canOpenPopup;
    static bool CanOpenPopup(PopupType type);
    // Closes the popup on top, as the back button does; false when none is open. Installed by the popup hub.
    static std::function<bool()> closeTopPopup;
    static bool CloseTopPopup();
    static void ClosePopup(PopupType type, bool playAnim);
    static void FinishPopup();
    static void ShowNotice(const std::string& message);
    static void ActiveLoading(bool active, int childIndex);
    static void ActiveReady(bool ready);
    static void ActiveHandOnButton(PopupType targetButton, bool toActive);
    static void ActivateEventModeView(PlayMode playMode, bool toShow);
    static void ClaimX2DailyReward();
    static void NotifyRewards();
    static void ChangeWorld(bool init);
    static void ShowWorldLevels(int worldIndex);
    static void ShowResultInLevelSelection(std::shared_ptr<LevelResult> result);
    // Raises the introduction, and records the mode as introduced whether it was shown or not.
    static void IntroduceNewMode(PlayMode mode, bool toShow);
    static void UpdateUI();

    // Level flows.
    static void PlayGame(int world, int level, PlayMode playMode);
    static void TransitionSceneGame();
    static void SkipLevel();
    static void ReplayGame(int world, int level, PlayMode playMode);
};
