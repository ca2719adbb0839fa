#pragma once
// The home view between levels: decides what the player sees first (the result of the level just played,
// the combo offer, the daily reward), opens popups through the hub from its buttons, shows badges, the
// pointing hand and the keep-combo countdown, and celebrates a finished level with flying coins.
#include <memory>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/GameInfo.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Image;
class Text;
} // namespace platform

class MainScene : public platform::Component {
public:
    static constexpr float HEART_STORE_DELAY = 0.6f; // seconds of game time
    static constexpr float EFFECT_WIN_TIME = 5;
    static constexpr int MAX_BURST_PIECES = 20;
    static constexpr float BURST_INTERVAL = 0.05f; // seconds of real time between scattered pieces
    static constexpr float FLIGHT_INTERVAL = 0.1f; // between two launched pieces

    // Landing points of flying rewards while the view exists.
    static platform::Ref<platform::GameObject> m_avatarObject;
    static platform::Ref<platform::GameObject> m_coinObject;
    // The daily reward opened by itself once in this run of the game.
    static bool m_showDaily;

    platform::Ref<platform::Text> m_textHeart, m_textLevel, m_textLevelButtonPlay, m_textLevelButtonNext,
        m_textKeepComboCountdown;
    platform::Ref<platform::Image> m_avatar;
    platform::Ref<platform::GameObject> m_objComplete, m_objFail, m_buttonPlay;
    platform::Ref<platform::GameObject> m_coinLevelStartPos, m_coinCompleteHolder, m_coinCompleteFinishPos;
    platform::Ref<platform::GameObject> m_crystalLevelStartPos, m_crystalCompleteHolder,
        m_crystalCompleteFinishPos, m_effectWin;
    platform::Ref<platform::GameObject> m_buttonModeSelection, m_buttonLevelSelection, m_buttonUpgrade,
        m_buttonKeepCombo, m_buttonDailyReward, m_buttonDailyMissions, m_buttonHeartStore,
        m_buttonSkinSelection;
    platform::Ref<platform::GameObject> m_dailyMissionNoti, m_upgradeNoti;
    platform::Ref<platform::GameObject> m_hand;
    std::vector<platform::Ref<platform::GameObject>> m_playButtons;
    platform::Ref<platform::Image> m_background;
    platform::AssetRef m_music, m_audioCollectCoin, m_audioVictory, m_audioRainCoin, m_audioGameOver;

    void Awake() override;
    void Start() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<MainScene>& t);

    // Buttons.
    void PlayOnclick();
    void RetryOnclick();
    void ModeSelectionOnClick();
    void LevelSelectionOnClick();
    void UpgradeOnClick();
    void DailyRewardOnclick();
    void DailyMissionsOnClick();
    void HeartStoreOnClick();
    void KeepSkinOnClick();
    void SkinSelectionOnClick();
    void UpdateInfoUserOnclick();
    void HeartAdsOnclick();
    void SkipLevelOnclick();
    void X2LevelRewardOnclick();
    void X2FreeLevelRewardOnclick();

    // Rules the view applies, open to tests.
    static bool CheckNotiUpgrade();
    static std::string CountdownText(double remainingSeconds);
    // Seconds left of the combo offer from its stored texts; an unparsable text restarts its part.
    static double KeepComboRemaining(double now);

    bool ready() const { return m_ready; }
    bool hasPopup() const { return m_hasPopup; }
    bool hasLevelResult() const { return bool(m_levelResult); }
    int burstPieces() const { return int(m_rewards.size()); }

private:
    void OnChangeSkin();
    void OnClosePopup(PopupType type);
    void OnUpdateHeart(int heart);
    void OnUpdateLevelResult(std::shared_ptr<LevelResult> result);
    void OnResetUi();
    void OnFinishPopup();
    void OnUpdateNotiReward();
    void OnWorldChange(bool init);
    void OnHandActivate(PopupType type, bool toActive);
    void SetButtonsVisibility();
    void Open(PopupType type, bool animated);
    void ShowLevelComplete(std::shared_ptr<LevelResult> result);
    void ShowLevelFail();
    void ShowEffectWin(std::shared_ptr<LevelResult> result);
    void SchedulePlaySoundBG(float delay);
    void IntroduceButtonKeepCombo();
    void StartCountdown();
    platform::Routine SceneIn();
    platform::Routine ScheduleShowHeartStore();
    platform::Routine ICountdownKeepCombo();
    platform::Routine IHideEffectWin();
    platform::Routine IPlaySoundBG(float delay);
    platform::Routine CreateComplete(int count, bool crystal);

    bool m_ready = false;
    bool m_hasPopup = false;
    std::shared_ptr<LevelResult> m_levelResult;
    std::vector<platform::Ref<platform::GameObject>> m_rewards;
    platform::Ref<platform::GameObject> m_soundRainCoin, m_soundBGObject;
    bool m_musicScheduled = false;
    platform::RoutineHandle m_countdown;
};
