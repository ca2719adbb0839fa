/*
 * Runs the home scene: it connects controller events to the widgets, opens popups from the
 * buttons, presents the last level's outcome and plays the coin and crystal flights. Awake
 * subscribes and sets the first visibility, then Start refreshes the UI and starts SceneIn. The
 * outcome waits in m_levelResult: SceneIn presents it when no popup is in the way, otherwise
 * OnFinishPopup takes it up once the popup is done. m_ready holds back Play, Retry and the outcome
 * until the scene is ready, and m_hasPopup records that a popup has taken the outcome's turn.
 */
#include "meta/MainScene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>

#include "core/ConfigLoader.h"
#include "core/DailyMissionsManager.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "core/SoundManager.h"
#include "core/SystemController.h"
#include "level/LevelPlayHooks.h"
#include "meta/CountdownText.h"
#include "meta/OfferTimer.h"
#include "meta/PopupManager.h"
#include "meta/RewardFlight.h"
#include "platform/device/WallClock.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Storage.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/InAppReviewManager.h"
#include "services/TrackingManager.h"

using namespace platform;

// Static, so these outlive a single scene: Awake points them at this scene's objects, and
// OnDestroy clears them if they still point there.
Ref<GameObject> MainScene::m_avatarObject;
Ref<GameObject> MainScene::m_coinObject;
// Static, so once it is set, loading the scene again does not open the daily reward by itself a
// second time.
bool MainScene::m_showDaily = false;

namespace {
constexpr const char* KEY_KEEP_SKIN_START = "keep-skin-start-time";
constexpr const char* KEY_KEEP_SKIN_COUNTDOWN = "keep-skin-countdown-time";

void Click() {
    SoundManager::PlaySound("click", false, false);
}

void Show(const Ref<GameObject>& ref, bool on) {
    if (GameObject* g = ref.Get())
        g->SetActive(on);
}

// The comparison is on text, so an entry has to be in plain decimal form: "7" matches 7, while
// "07" and " 7" do not.
bool Listed(const std::vector<std::string>& list, int value) {
    const std::string text = std::to_string(value);
    return std::find(list.begin(), list.end(), text) != list.end();
}

// A price entry that is not a whole number counts as 0.
int Price(const std::vector<std::string>& list, size_t index) {
    int value = 0;
    // The caller must keep index below the list's size; CheckNotiUpgrade tests both lists before
    // it calls.
    const std::string& s = list[index];
    // Parsing stops at the first character that is not a digit, so the end pointer is tested too:
    // "12a" yields 12 with no error but counts as 0. A number too large for an int is caught by
    // ec.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && p == s.data() + s.size() ? value : 0;
}

} // namespace

void MainScene::VisitFields(FieldVisitor& v) {
    v.Field("m_textHeart", m_textHeart);
    v.Field("m_textLevel", m_textLevel);
    v.Field("m_textLevelButtonPlay", m_textLevelButtonPlay);
    v.Field("m_textLevelButtonNext", m_textLevelButtonNext);
    v.Field("m_textKeepComboCountdown", m_textKeepComboCountdown);
    v.Field("m_avatar", m_avatar);
    v.Field("m_objComplete", m_objComplete);
    v.Field("m_objFail", m_objFail);
    v.Field("m_buttonPlay", m_buttonPlay);
    v.Field("m_coinLevelStartPos", m_coinLevelStartPos);
    v.Field("m_coinCompleteHolder", m_coinCompleteHolder);
    v.Field("m_coinCompleteFinishPos", m_coinCompleteFinishPos);
    v.Field("m_crystalLevelStartPos", m_crystalLevelStartPos);
    v.Field("m_crystalCompleteHolder", m_crystalCompleteHolder);
    v.Field("m_crystalCompleteFinishPos", m_crystalCompleteFinishPos);
    v.Field("m_effectWin", m_effectWin);
    v.Field("m_buttonModeSelection", m_buttonModeSelection);
    v.Field("m_buttonLevelSelection", m_buttonLevelSelection);
    v.Field("m_buttonUpgrade", m_buttonUpgrade);
    v.Field("m_buttonKeepCombo", m_buttonKeepCombo);
    v.Field("m_buttonDailyReward", m_buttonDailyReward);
    v.Field("m_buttonDailyMissions", m_buttonDailyMissions);
    v.Field("m_buttonHeartStore", m_buttonHeartStore);
    v.Field("m_buttonSkinSelection", m_buttonSkinSelection);
    v.Field("m_dailyMissionNoti", m_dailyMissionNoti);
    v.Field("m_upgradeNoti", m_upgradeNoti);
    v.Field("m_hand", m_hand);
    v.Field("m_playButtons", m_playButtons);
    v.Field("m_background", m_background);
    v.Field("m_music", m_music);
    v.Field("m_audioCollectCoin", m_audioCollectCoin);
    v.Field("m_audioVictory", m_audioVictory);
    v.Field("m_audioRainCoin", m_audioRainCoin);
    v.Field("m_audioGameOver", m_audioGameOver);
}

// Each click handler is registered under a string that is separate from its C++ identifier, so
// renaming a method leaves the registered name as it is.
void MainScene::Reflect(TypeBuilder<MainScene>& t) {
    t.Method("PlayOnclick", &MainScene::PlayOnclick)
        .Method("RetryOnclick", &MainScene::RetryOnclick)
        .Method("ModeSelectionOnClick", &MainScene::ModeSelectionOnClick)
        .Method("LevelSelectionOnClick", &MainScene::LevelSelectionOnClick)
        .Method("UpgradeOnClick", &MainScene::UpgradeOnClick)
        .Method("DailyRewardOnclick", &MainScene::DailyRewardOnclick)
        .Method("DailyMissionsOnClick", &MainScene::DailyMissionsOnClick)
        .Method("HeartStoreOnClick", &MainScene::HeartStoreOnClick)
        .Method("KeepSkinOnClick", &MainScene::KeepSkinOnClick)
        .Method("SkinSelectionOnClick", &MainScene::SkinSelectionOnClick)
        .Method("UpdateInfoUserOnclick", &MainScene::UpdateInfoUserOnclick)
        .Method("HeartAdsOnclick", &MainScene::HeartAdsOnclick)
        .Method("SkipLevelOnclick", &MainScene::SkipLevelOnclick)
        .Method("X2LevelRewardOnclick", &MainScene::X2LevelRewardOnclick)
        .Method("X2FreeLevelRewardOnclick", &MainScene::X2FreeLevelRewardOnclick);
}

// ---- Creation and start-up

void MainScene::Awake() {
    Listen(MainController::updateCharacterEvent, [this] { OnChangeSkin(); });
    Listen(MainController::finishPopupEvent, [this] { OnFinishPopup(); });
    Listen(MainController::closePopupEvent, [this](PopupType t, bool) { OnClosePopup(t); });
    Listen(MainController::updateHeartEvent, [this](int h) { OnUpdateHeart(h); });
    Listen(MainController::updateLevelResultEvent,
           [this](std::shared_ptr<LevelResult> r) { OnUpdateLevelResult(std::move(r)); });
    Listen(MainController::resetUiEvent, [this] { OnResetUi(); });
    Listen(MainController::notifyRewardsEvent, [this] { OnUpdateNotiReward(); });
    Listen(MainController::worldChangeEvent, [this](bool init) { OnWorldChange(init); });
    // The home scene's ready signal only asks the controller for readiness; m_ready takes its
    // value from activeReadyEvent, in the next listener.
    Listen(MainController::readySceneEvent, [](SceneType t) {
        if (t == SceneType::Home)
            MainController::ActiveReady(true);
    });
    Listen(MainController::activeReadyEvent, [this](bool ready) { m_ready = ready; });
    Listen(MainController::activeHandOnButtonEvent, [this](PopupType t, bool on) { OnHandActivate(t, on); });

    if (m_avatar.Get())
        m_avatarObject = Ref<GameObject>(&m_avatar.Get()->gameObject());
    m_coinObject = m_coinCompleteFinishPos;
    // The tried items end with the return home, but hasTriedSkin is left alone because SceneIn
    // still has to read it.
    MainModel::trySkin.clear();
    MainModel::tryWeapon.clear();
    SetButtonsVisibility();
    Show(m_dailyMissionNoti, DailyMissionsManager::CheckCompleted());
    Show(m_upgradeNoti, CheckNotiUpgrade());
    // These start hidden whatever the scene holds. The hand waits for its event, the effect for a
    // win, and the keep-combo button for SceneIn or IntroduceButtonKeepCombo.
    Show(m_hand, false);
    Show(m_effectWin, false);
    Show(m_buttonKeepCombo, false);
}

void MainScene::OnDestroy(DestroyReason) {
    // CreateComplete destroys this sound when its pieces have landed, but the scene can go before
    // that point.
    if (GameObject* rain = m_soundRainCoin.Get())
        Destroy(rain);
    // Another scene's Awake may already have stored its own avatar here, so the static is cleared
    // only when it still names this one.
    if (m_avatarObject.Get() && m_avatar.Get() && m_avatarObject.Get() == &m_avatar.Get()->gameObject())
        m_avatarObject = nullptr;
    if (m_coinObject.Get() == m_coinCompleteFinishPos.Get())
        m_coinObject = nullptr;
}

void MainScene::SetButtonsVisibility() {
    ConfigLoader* config = ConfigLoader::Instance();
    // Without a config the running level counts as 0. The boss button needs a level strictly above
    // its threshold: with a threshold of 5 it first shows at 6.
    const int running = config ? config->fakeMapLevel() : 0;
    // A button whose popup this build cannot open yet stays hidden rather than doing nothing.
    auto can = [](PopupType t) { return PopupManager::CanOpenPopup(t); };
    Show(m_buttonModeSelection,
         RemoteConfig::levelShowButtonBossCollection < running && can(PopupType::BossCollection));
    Show(m_buttonLevelSelection, RemoteConfig::levelSelection && can(PopupType::LevelSelection));
    Show(m_buttonUpgrade, RemoteConfig::upgradeMain && can(PopupType::Upgrade));
    Show(m_buttonDailyReward, can(PopupType::DailyReward));
    Show(m_buttonDailyMissions, can(PopupType::DailyMissions));
    Show(m_buttonHeartStore, can(PopupType::HeartStore));
    Show(m_buttonSkinSelection, can(PopupType::SkinSelection));
}

void MainScene::Start() {
    OnChangeSkin();
    MainController::UpdateUI();
    StartCoroutine(SceneIn());
}

// Works in order of precedence: the popup for a tried skin, then the daily reward, then the
// level's outcome. If either popup opens, m_levelResult is left in place for OnFinishPopup.
Routine MainScene::SceneIn() {
    m_hasPopup = false;
    SchedulePlaySoundBG(0.1f);
    if (MainModel::hasTriedSkin) {
        // Cleared before the test below, so the flag is used up even when the popup cannot open.
        MainModel::hasTriedSkin = false;
        if (PopupManager::CanOpenPopup(PopupType::UnlockSkin)) {
            m_hasPopup = true;
            Open(PopupType::UnlockSkin, false);
        }
    }
    if (!MainModel::availableSkinToUnlock.empty() && !MainModel::availableWeaponToUnlock.empty() &&
        MainModel::buttonKeepSkinIntroduced) {
        // Covers scene loads after the button has been introduced; the first time,
        // IntroduceButtonKeepCombo shows it.
        Show(m_buttonKeepCombo, true);
        StartCountdown();
    }
    // After a boss fight the daily reward is held back but the outcome is still shown. After any
    // mode other than Normal or Boss, the routine ends here and shows neither.
    bool daily = true;
    if (MainModel::gameInfo) {
        if (MainModel::gameInfo->playMode == PlayMode::Boss)
            daily = false;
        else if (MainModel::gameInfo->playMode != PlayMode::Normal)
            co_return;
    }
    if (daily && PopupHooks::HasDailyReward() && !m_showDaily &&
        PopupManager::CanOpenPopup(PopupType::DailyReward)) {
        // Set only when the popup really opens, so a reward that becomes available later can still
        // open by itself on another load.
        m_showDaily = true;
        m_hasPopup = true;
        Open(PopupType::DailyReward, true);
    }
    if (!m_levelResult || m_hasPopup)
        co_return;
    // The result is tested again after the wait because an event may have replaced or cleared it
    // in the meantime.
    co_await Until([this] { return m_ready; });
    if (!m_levelResult)
        co_return;
    if (m_levelResult->isComplete)
        ShowLevelComplete(m_levelResult);
    else
        ShowLevelFail();
}

// ---- Buttons

void MainScene::Open(PopupType type, bool animated) {
    MainController::OpenPopup(type, animated);
}

void MainScene::PlayOnclick() {
    Click();
    if (!m_ready)
        return;
    ConfigLoader* config = ConfigLoader::Instance();
    if (!config)
        return;
    // Once activeReadyEvent has carried this false into m_ready, further taps stop at the test
    // above and cannot start a second level.
    MainController::ActiveReady(false);
    MainController::PlayGame(config->worldLevel(), config->mapLevel(), PlayMode::Normal);
}

void MainScene::RetryOnclick() {
    Click();
    // Read from MainModel rather than m_levelResult, which is already cleared after a win has been
    // shown.
    std::shared_ptr<LevelResult> result = MainModel::levelResult;
    if (!m_ready || !result)
        return;
    MainController::ActiveReady(false);
    // Replays the level and mode of the result itself, whereas PlayOnclick takes the config's
    // current level.
    MainController::PlayGame(result->worldLevel, result->mapLevel, result->playMode);
}

void MainScene::ModeSelectionOnClick() {
    Click();
    Open(PopupType::BossCollection, true);
    TrackingManager::Impression("IMPRESSION_BUTTON_BOSSES");
}
void MainScene::LevelSelectionOnClick() {
    Click();
    Open(PopupType::LevelSelection, false);
}
void MainScene::UpgradeOnClick() {
    Click();
    Open(PopupType::Upgrade, false);
}
void MainScene::DailyRewardOnclick() {
    Click();
    Open(PopupType::DailyReward, true);
    TrackingManager::Impression("IMPRESSION_DAILY_REWARD");
}
void MainScene::DailyMissionsOnClick() {
    Click();
    Open(PopupType::DailyMissions, true);
}
void MainScene::HeartStoreOnClick() {
    Click();
    Open(PopupType::HeartStore, true);
}
void MainScene::KeepSkinOnClick() {
    Click();
    Open(PopupType::UnlockSkin, false);
    TrackingManager::Impression("IMPRESSION_BUTTON_COMBO");
}
void MainScene::SkinSelectionOnClick() {
    Click();
    Open(PopupType::SkinSelection, false);
    TrackingManager::Impression("IMPRESSION_BUTTON_SELECT_SKIN");
}
void MainScene::UpdateInfoUserOnclick() {
    TrackingManager::Impression("IMPRESSION_AVATAR");
}

void MainScene::HeartAdsOnclick() {
    Click();
    // Tracked on the click, before it is known whether there is an ads manager; the heart is
    // granted only from the video's callback.
    TrackingManager::WatchAdsMenuLive();
    if (AdsManager* ads = AdsManager::api())
        ads->ShowVideoReward("WATCH_AD_MENU_LIVE", [] { MainController::BonusHeart(1); });
}

void MainScene::SkipLevelOnclick() {
    Click();
    MainController::SkipLevel();
}

void MainScene::X2LevelRewardOnclick() {
    Click();
    if (AdsManager* ads = AdsManager::api())
        ads->ShowVideoReward("WATCH_AD_X2REWARD", [] {
            MainController::X2LevelReward();
            TrackingManager::WatchAdsX2Reward();
        });
}

// Makes the same reward call as X2LevelRewardOnclick, without a video or its tracking event.
void MainScene::X2FreeLevelRewardOnclick() {
    Click();
    MainController::X2LevelReward();
}

// ---- Badges, avatar, hand

bool MainScene::CheckNotiUpgrade() {
    // The next upgrade to buy is the one after those owned, priced as the upgrades popup prices it; it is
    // within reach when either of its prices is.
    const size_t next = MainModel::unlockedUpgrades.size();
    // With 4 upgrades owned, next is 4 and both lists need at least 5 entries; if either is
    // shorter there is no next upgrade to announce.
    if (next >= RemoteConfig::priceSkillStar.size() || next >= RemoteConfig::priceSkillCrystal.size())
        return false;
    const int stars = Price(RemoteConfig::priceSkillStar, next);
    const int crystals = Price(RemoteConfig::priceSkillCrystal, next);
    // A price of 0, which Price also returns for a malformed entry, never counts as within reach,
    // so it cannot light the badge.
    return (stars > 0 && MainModel::totalStar >= stars) ||
           (crystals > 0 && MainModel::totalCrystal >= crystals);
}

// What the player did in a popup can change what the scene advertises, so the matching badge or
// button is worked out again when that popup closes.
void MainScene::OnClosePopup(PopupType type) {
    switch (type) {
    case PopupType::DailyMissions:
        Show(m_dailyMissionNoti, DailyMissionsManager::CheckCompleted());
        break;
    case PopupType::Upgrade:
        Show(m_upgradeNoti, CheckNotiUpgrade());
        MainController::UpdateCrystal(0);
        break;
    case PopupType::UnlockSkin:
        // Both items must still be on offer; with either name empty the button goes.
        Show(m_buttonKeepCombo,
             !MainModel::availableSkinToUnlock.empty() && !MainModel::availableWeaponToUnlock.empty());
        break;
    default:
        break;
    }
}

void MainScene::OnUpdateNotiReward() {
    // Found by path rather than through a field, so if these objects are renamed in the scene the
    // badge is skipped without an error.
    if (GameObject* noti = gameObject().Find("main-panel/button-daily-reward/noti"))
        noti->SetActive(PopupHooks::HasDailyReward());
    if (GameObject* bosses = m_buttonModeSelection.Get())
        if (GameObject* noti = bosses->Find("noti"))
            noti->SetActive(!MainModel::newBossUnlock.empty());
}

void MainScene::OnChangeSkin() {
    ConfigLoader* config = ConfigLoader::Instance();
    // A missing config or avatar gives null, which leaves the current picture in place.
    const AssetRef* avatar = config ? config->config.GetPlayerAvatar(MainModel::currentSkin) : nullptr;
    if (Image* a = m_avatar.Get(); a && avatar)
        a->sprite = *avatar;
}

void MainScene::OnUpdateHeart(int heart) {
    if (Text* t = m_textHeart.Get())
        t->text = std::to_string(heart);
}

void MainScene::OnWorldChange(bool init) {
    // Only the initial event sets the backdrop; later world changes leave it alone.
    if (!init)
        return;
    ConfigLoader* config = ConfigLoader::Instance();
    if (!config || config->worlds().empty())
        return;
    // The frontier world's own backdrop; a world without one shows the first world's.
    const WorldLevelConfig* world = config->currentWorld();
    // Taking the first world here relies on the check for an empty list above.
    const AssetRef& picture =
        world && !world->background.empty() ? world->background : config->worlds().front().background;
    if (Image* bg = m_background.Get(); bg && !picture.empty())
        bg->sprite = picture;
}

void MainScene::OnHandActivate(PopupType type, bool toActive) {
    GameObject* hand = m_hand.Get();
    if (!hand)
        return;
    if (!toActive) {
        hand->SetActive(false);
        return;
    }
    GameObject* target = nullptr;
    // The offset for a play button; the mode button sets its own of {0, 0}.
    Vec2 anchored{80, -100};
    if (type == PopupType::ModeSelection) {
        target = m_buttonModeSelection.Get();
        anchored = {0, 0};
    } else if (type == PopupType::Treasure) {
        // The first play button visible in the hierarchy gets the hand, so it follows whichever
        // panel is showing. If none is visible the hand stays as it was, whereas a popup type
        // without a target hides it.
        for (Ref<GameObject>& b : m_playButtons)
            if (GameObject* g = b.Get(); g && g->activeInHierarchy()) {
                target = g;
                break;
            }
        if (!target)
            return;
    }
    if (!target) {
        hand->SetActive(false);
        return;
    }
    hand->SetActive(true);
    // The parent comes first because the anchored position, scale and angles set below are
    // relative to it.
    hand->SetParent(target, true);
    if (RectTransform* rect = hand->GetComponent<RectTransform>())
        rect->SetAnchoredPosition(anchored);
    hand->transform().SetLocalScale({1, 1, 1});
    hand->transform().SetLocalEulerAngles({0, 0, 45});
}

// ---- Keep-combo offer

std::string MainScene::CountdownText(double remainingSeconds) {
    return ::CountdownText(remainingSeconds);
}

// The caller passes the time in, and the timer's clock returns that same value, so one calculation
// never mixes two instants.
double MainScene::KeepComboRemaining(double now) {
    // A missing or unreadable timer starts over now, with the configured lifetime.
    return OfferTimer(KEY_KEEP_SKIN_START, KEY_KEEP_SKIN_COUNTDOWN, [now] { return now; })
        .Remaining(double(RemoteConfig::skinComboLifetime));
}

void MainScene::StartCountdown() {
    // Stops the earlier routine so that two countdowns never write the same text.
    m_countdown.Stop();
    m_countdown = StartCoroutine(ICountdownKeepCombo());
}

Routine MainScene::ICountdownKeepCombo() {
    while (true) {
        // Read from the wall clock every tick, so a frozen game or a stalled frame never drifts it.
        const double remaining = KeepComboRemaining(WallClock::UtcNowSeconds());
        // On expiry both offered names are emptied, the button is hidden and the routine ends, so
        // a later offer has to go through StartCountdown again.
        if (remaining <= 0) {
            MainModel::SetAvailableSkinToCollect("");
            MainModel::SetAvailableWeaponToCollect("");
            Show(m_buttonKeepCombo, false);
            co_return;
        }
        if (Text* t = m_textKeepComboCountdown.Get())
            t->text = CountdownText(remaining);
        co_await Seconds(1);
    }
}

void MainScene::IntroduceButtonKeepCombo() {
    // Introduces the button only after the combo has just been shown and while both of its items
    // are still on offer. Once it has been introduced this returns at once, and SceneIn takes over
    // showing it.
    if (MainModel::buttonKeepSkinIntroduced || !MainModel::skinComboJustShowed ||
        MainModel::availableSkinToUnlock.empty() || MainModel::availableWeaponToUnlock.empty())
        return;
    // Used up here, so a later popup does not bring the introduction back for the same showing.
    MainModel::skinComboJustShowed = false;
    MainModel::IntroduceButtonKeepSkin();
    Show(m_buttonKeepCombo, true);
    StartCountdown();
}

// ---- Level result

void MainScene::OnUpdateLevelResult(std::shared_ptr<LevelResult> result) {
    // Only stored here: this handler picks the panel and the labels, while the sounds, effects and
    // flights wait for SceneIn or OnFinishPopup.
    m_levelResult = result;
    ConfigLoader* config = ConfigLoader::Instance();
    if (config) {
        const std::string label =
            ConfigLoader::GetLevelString(config->worldLevel(), config->mapLevel(), "Level ");
        for (Ref<Text>* t : {&m_textLevel, &m_textLevelButtonPlay, &m_textLevelButtonNext})
            if (Text* text = t->Get())
                text->text = label;
    }
    // Only normal levels choose between the two panels here; for a boss win, ShowEffectWin turns
    // the complete panel on later.
    if (!result || result->playMode != PlayMode::Normal) {
        SchedulePlaySoundBG(0);
        Show(m_objComplete, false);
        Show(m_objFail, false);
    } else {
        Show(m_objComplete, result->isComplete);
        Show(m_objFail, !result->isComplete);
    }
    if (SystemVariable::updateReady)
        Open(PopupType::Update, true);
}

void MainScene::ShowLevelComplete(std::shared_ptr<LevelResult> result) {
    // Replays never trigger the store, only a first completion of a listed level.
    if (!result->isReplay && Listed(RemoteConfig::levelsShowBoosterStore, result->fakeLevelIndex) &&
        PopupManager::CanOpenPopup(PopupType::HeartStore)) {
        // Set now although the popup opens after a delay, so that the win effect is skipped below
        // and left to OnFinishPopup.
        m_hasPopup = true;
        StartCoroutine(ScheduleShowHeartStore());
    }
    if (!m_hasPopup)
        ShowEffectWin(result);
}

Routine MainScene::ScheduleShowHeartStore() {
    co_await Seconds(HEART_STORE_DELAY);
    Open(PopupType::HeartStore, true);
    TrackingManager::ImpressionShowPopupBoosterStore();
}

// Leaves m_levelResult set, so the next popup to finish finds the failed result and drops it
// without any effect.
void MainScene::ShowLevelFail() {
    Show(m_buttonPlay, false);
    RewardFlight::PlayClip(m_audioGameOver);
    SchedulePlaySoundBG(3.5f);
}

void MainScene::ShowEffectWin(std::shared_ptr<LevelResult> result) {
    // Cleared first so that a popup finishing later cannot play the same win twice; the by-value
    // parameter keeps the result alive for the rest of the method.
    m_levelResult = nullptr;
    if (!result)
        return;
    RewardFlight::PlayClip(m_audioVictory);
    Show(m_effectWin, true);
    StartCoroutine(IHideEffectWin());
    if (result->playMode == PlayMode::Boss) {
        // OnUpdateLevelResult hid this panel for a boss fight, so it is turned on here, and
        // OnResetUi then strips the level and double-reward buttons from it.
        Show(m_objComplete, true);
        OnResetUi();
        // The level rules credited the boss's crystals when the fight was won; the view only shows them.
        ConfigLoader* config = ConfigLoader::Instance();
        // The conditional yields a temporary, either a copy of the list or an empty one, and the
        // reference keeps it alive to the end of this block.
        const auto& bosses = config ? config->config.bossLevels : decltype(config->config.bossLevels){};
        // An index outside the boss list skips the crystals, but the rest of the win still plays.
        if (result->mapLevel >= 0 && size_t(result->mapLevel) < bosses.size())
            StartCoroutine(CreateComplete(bosses[size_t(result->mapLevel)].bossReward, true));
    }
    SchedulePlaySoundBG(4);
    StartCoroutine(CreateComplete(result->coin, false));
    ConfigLoader* config = ConfigLoader::Instance();
    const int running = config ? config->fakeMapLevel() : result->fakeLevelIndex;
    // A level due for the rating request does not also open the update popup, so the two never
    // come up together from here.
    if (running == RemoteConfig::levelShowPopupRateUs || Listed(RemoteConfig::levelsShowRateUs, running)) {
        if (InAppReviewManager* review = InAppReviewManager::instance())
            review->Rate();
    } else if (SystemVariable::updateReady) {
        Open(PopupType::Update, true);
    }
    Show(m_upgradeNoti, CheckNotiUpgrade());
}

Routine MainScene::IHideEffectWin() {
    co_await Seconds(EFFECT_WIN_TIME);
    Show(m_effectWin, false);
}

void MainScene::SchedulePlaySoundBG(float delay) {
    // The first call decides the delay: m_musicScheduled stays true afterwards, so later calls
    // return here whatever delay they ask for.
    if (m_soundBGObject.Get() || m_musicScheduled)
        return;
    m_musicScheduled = true;
    StartCoroutine(IPlaySoundBG(delay));
}

Routine MainScene::IPlaySoundBG(float delay) {
    if (delay > 0)
        co_await Seconds(delay);
    // Asked again after the delay, because music that started in the meantime would otherwise play
    // twice.
    if (m_soundBGObject.Get())
        co_return;
    ConfigLoader* config = ConfigLoader::Instance();
    AssetRef clip = config ? config->GetHomeMusicByWorld(config->worldLevel(), m_music) : m_music;
    if (!clip.empty())
        m_soundBGObject = SoundManager::PlaySound(clip.address, true, true);
}

// Shows an award in two phases: pieces scatter from a start marker over the holder, then fly one
// after another to the counter. The flag picks the coin or the crystal set of objects. The
// profile's totals are read but not written here; each step only passes on a value to show.
Routine MainScene::CreateComplete(int count, bool crystal) {
    if (count <= 0)
        co_return;
    GameObject* holder = (crystal ? m_crystalCompleteHolder : m_coinCompleteHolder).Get();
    GameObject* startPos = (crystal ? m_crystalLevelStartPos : m_coinLevelStartPos).Get();
    GameObject* finish = (crystal ? m_crystalCompleteFinishPos : m_coinCompleteFinishPos).Get();
    // A child of the holder serves as the template for the clones. If it or any marker is missing,
    // the whole show is skipped.
    GameObject* piece = holder ? holder->Find(crystal ? "crystal" : "coin") : nullptr;
    if (!holder || !startPos || !finish || !piece)
        co_return;
    if (!crystal && !m_audioRainCoin.empty())
        m_soundRainCoin = SoundManager::PlaySound(m_audioRainCoin.address, true, false);

    // Scatter: at most twenty pieces spring from the start marker to random points of the holder.
    const int pieces = std::min(count, MAX_BURST_PIECES);
    std::vector<Ref<GameObject>> rewards;
    Vec2 size{0, 0};
    if (RectTransform* rect = holder->GetComponent<RectTransform>())
        size = {rect->rect().width, rect->rect().height};
    // Shared because a tween's callback can still run after this routine's frame has gone.
    auto landed = std::make_shared<int>(0);
    for (int i = 0; i < pieces; ++i) {
        InstantiateOptions options;
        options.parent = holder;
        GameObject* clone = Instantiate(*piece, options);
        if (!clone)
            continue;
        clone->SetActive(true);
        clone->transform().SetPosition(startPos->transform().position());
        rewards.emplace_back(clone);
        if (!crystal)
            m_rewards.emplace_back(clone);
        // A holder of 400 by 200 gives x from -200 to 200 and y from -100 to 100 around its
        // origin; without a RectTransform every piece goes to the origin itself.
        const Vec3 target{Random::RangeFloat(-size.x / 2, size.x / 2),
                          Random::RangeFloat(-size.y / 2, size.y / 2), 0};
        TransformTweens::LocalMove(clone->transform(), target, 0.1f)
            .SetUpdate(UpdateMode::Unscaled)
            .OnComplete([landed] { ++*landed; });
        co_await RealSeconds(BURST_INTERVAL);
    }
    // Counts the clones that were really made, since waiting for the number asked for would never
    // end if one had failed.
    const int scattered = int(rewards.size());
    // Polled rather than awaited through a predicate: the burst's shared counters stay plain locals.
    while (*landed < scattered)
        co_await NextFrame();
    // Comes before the early return below, so the rain stops even when no piece was made.
    if (!crystal) {
        if (GameObject* rain = m_soundRainCoin.Get())
            Destroy(rain);
        m_soundRainCoin = nullptr;
    }
    if (scattered == 0)
        co_return;

    // Flight: the shown total climbs from what it was before the award to the profile's total.
    const int amount = crystal ? scattered : scattered * (MainModel::extraCoin + 3);
    // With 20 coin pieces and extraCoin 0, amount is 20 * 3 = 60; a total of 500 then gives a
    // starting value of 440 and a ratio of 3 per piece. Crystals count one per piece.
    const int last = (crystal ? MainModel::totalCrystal : MainModel::totalCoin) - amount;
    const int ratio = amount / scattered;
    auto burst = std::make_shared<RewardBurst>();
    burst->pieces = scattered;
    RewardFlightLeg leg{1, false, 0, 0.8f, 3, 0.5f};
    AssetRef collect = crystal ? AssetRef{} : m_audioCollectCoin;
    const Vec3 end = finish->transform().position();
    for (Ref<GameObject>& ref : rewards) {
        GameObject* p = ref.Get();
        // A piece destroyed since the scatter is passed over, so launched can end up lower than
        // pieces.
        if (!p)
            continue;
        const Vec3 from = p->transform().position();
        ++burst->launched;
        // The path bends through a point one unit left and one up before heading for the counter.
        // Both callbacks capture by value because they can run after this loop has ended.
        RewardFlight::Fly(
            *p, {from, from + Vec3{-1, 1, 0}, end}, leg, [collect] { RewardFlight::PlayClip(collect); },
            [burst, last, ratio, amount, crystal] {
                const int shown = RewardFlight::StepValue(last, ratio, burst->LaunchCounter(), amount);
                if (crystal)
                    MainController::SimulateUpdateCrystal(shown);
                else
                    MainController::SimulateUpdateCoin(shown);
            });
        co_await RealSeconds(FLIGHT_INTERVAL);
    }
    burst->allLaunched = true;
}

// Reduces the complete panel to its plain form and brings back the play button that ShowLevelFail
// hides; children that are not found are skipped.
void MainScene::OnResetUi() {
    if (GameObject* complete = m_objComplete.Get())
        for (const char* name :
             {"button-select-level", "button-x2-reward", "button-x2-reward-ads", "text-nothanks"})
            if (GameObject* child = complete->Find(name))
                child->SetActive(false);
    Show(m_buttonPlay, true);
}

void MainScene::OnFinishPopup() {
    // The interstitial may call back after the scene has gone, so the callback holds a Ref rather
    // than this.
    Ref<MainScene> self(this);
    auto after = [self] {
        MainScene* view = self.Get();
        if (!view)
            return;
        if (view->m_levelResult) {
            std::shared_ptr<LevelResult> result = view->m_levelResult;
            // Only a win has something left to play; a failed result is just dropped. The update
            // popup gets its turn only when no result was waiting.
            if (result->isComplete)
                view->ShowEffectWin(result);
            view->m_levelResult = nullptr;
        } else if (SystemVariable::updateReady) {
            view->Open(PopupType::Update, true);
        }
    };
    // The badges and the keep-combo button are brought up to date at once, while the waiting
    // result comes after the interstitial.
    OnUpdateNotiReward();
    IntroduceButtonKeepCombo();
    // Without an ads manager the follow-up runs directly, so a waiting win is not lost.
    if (AdsManager* ads = AdsManager::api())
        ads->ShowInterstitial("POPUP_BACK", after);
    else
        after();
}
