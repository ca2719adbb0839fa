/*
 * Handles the panel's buttons and switches, and holds the level still through PopupBase's
 * FreezeLevel and ReleaseLevel as the panel is enabled and disabled. Start copies the current
 * settings onto the toggles; a switch handler later changes the setting first and its toggle
 * second. Restart and home close the popup before they act on GameController, while a skip acts
 * first and closes afterwards, inside the video's grant. The click handlers do nothing once
 * InputBlocked is true, so a press during the closing animation has no second effect.
 */
#include "meta/PanelPause.h"

#include "core/ConfigLoader.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/SoundManager.h"
#include "level/GameController.h"
#include "platform/device/Device.h"
#include "platform/sdk/Sdk.h"
#include "platform/storage/Storage.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"
#include "services/AdsManager.h"
#include "services/TrackingManager.h"

using namespace platform;

void PanelPause::Awake() {
    m_popupType = PopupType::Pause;
    PopupBase::Awake();
}

void PanelPause::VisitFields(FieldVisitor& v) {
    PopupBase::VisitFields(v);
    v.Field("m_music", m_music);
    v.Field("m_sound", m_sound);
    v.Field("m_vibration", m_vibration);
    v.Field("m_buttonSkip", m_buttonSkip);
    v.Field("m_grayMat", m_grayMat);
    v.Field("m_socialPage", m_socialPage);
}

void PanelPause::Reflect(TypeBuilder<PanelPause>& t) {
    t.Method("CloseOnclick", &PanelPause::CloseOnclick)
        .Method("RestartOnclick", &PanelPause::RestartOnclick)
        .Method("HomeOnclick", &PanelPause::HomeOnclick)
        .Method("SkipLevelOnclick", &PanelPause::SkipLevelOnclick)
        .Method("MusicOnclick", &PanelPause::MusicOnclick)
        .Method("SoundOnclick", &PanelPause::SoundOnclick)
        .Method("VibrationOnclick", &PanelPause::VibrationOnclick)
        .Method("RatingOnClick", &PanelPause::RatingOnClick)
        .Method("SocialPageOnClick", &PanelPause::SocialPageOnClick);
}

// A missing key reads as 1, and a stored value other than 0 counts as on.
void PanelPause::ApplyVibrationSetting() {
    Device::SetVibrationEnabled(Storage::Current().GetInt(VIBRATION_SETTING, 1) != 0);
}

// The stored vibration switch is applied before the toggles are filled, because the vibration
// toggle reads Device::VibrationEnabled and not the storage. The toggles are set without
// notifying, so showing a state is not taken for a change by the player.
void PanelPause::Start() {
    ApplyVibrationSetting();
    if (Toggle* music = m_music.Get())
        music->SetIsOnWithoutNotify(SoundManager::IsMusicOn());
    if (Toggle* sound = m_sound.Get())
        sound->SetIsOnWithoutNotify(SoundManager::IsSoundOn());
    if (Toggle* vibration = m_vibration.Get())
        vibration->SetIsOnWithoutNotify(Device::VibrationEnabled());
}

void PanelPause::OnEnable() {
    FreezeLevel(PauseReason::PausePanel);
    // Skipping moves the frontier on, so only the frontier level of Normal play can be skipped.
    const ConfigLoader* config = ConfigLoader::Instance();
    const GameInfo* info = MainModel::gameInfo.get();
    // Without a configuration or level info this is false, which leaves the button disabled. With
    // the frontier at world 2, level 7, a replay of world 2, level 5 can't be skipped.
    const bool frontier = config && info && info->playMode == PlayMode::Normal &&
                          config->worldLevel() == info->world && config->mapLevel() == info->level;
    if (Button* skip = m_buttonSkip.Get()) {
        skip->interactable = frontier;
        if (!frontier)
            if (Graphic* g = skip->TargetGraphic())
                g->material = m_grayMat;
    }
}

void PanelPause::OnDisable() {
    ReleaseLevel();
}

void PanelPause::CloseOnclick() {
    if (InputBlocked())
        return;
    MainController::ClosePopup(PopupType::Pause, true);
}

void PanelPause::RestartOnclick() {
    if (InputBlocked())
        return;
    MainController::ClosePopup(PopupType::Pause, true);
    GameController::RestartGame(true);
}

void PanelPause::HomeOnclick() {
    if (InputBlocked())
        return;
    MainController::ClosePopup(PopupType::Pause, true);
    TrackingManager::BackHome();
    GameController::QuitLevel();
}

void PanelPause::SkipLevelOnclick() {
    if (InputBlocked())
        return;
    Button* skip = m_buttonSkip.Get();
    // The handler checks the flag itself, so a call that doesn't come from a tap is refused too.
    // AskVideo also clears the flag while a video is pending, which stops a second request.
    if (skip && !skip->interactable)
        return;
    // Without a rewarded video the grant never runs: the panel stays open and the level is not
    // skipped.
    AskVideo(skip, "WATCH_AD_INGAME_SKIP_LEVEL", [] {
        GameController::SkipLevel();
        MainController::ClosePopup(PopupType::Pause, true);
    });
}

// Each switch is a button (so the arrows and Enter reach it) showing its state on a toggle: a press flips
// the stored switch and the toggle follows it.
void PanelPause::MusicOnclick() {
    if (InputBlocked())
        return;
    // MuteMusic takes the muted state, the reverse of on: with music playing, on becomes false and
    // the call is MuteMusic(true, true).
    const bool on = !SoundManager::IsMusicOn();
    SoundManager::MuteMusic(!on, true);
    if (Toggle* music = m_music.Get())
        music->SetIsOnWithoutNotify(on);
}

void PanelPause::SoundOnclick() {
    if (InputBlocked())
        return;
    const bool on = !SoundManager::IsSoundOn();
    SoundManager::MuteSound(!on, true);
    if (Toggle* sound = m_sound.Get())
        sound->SetIsOnWithoutNotify(on);
}

void PanelPause::VibrationOnclick() {
    if (InputBlocked())
        return;
    const bool on = !Device::VibrationEnabled();
    // Stored as well as applied, so ApplyVibrationSetting restores the same choice when it next
    // runs.
    Storage::Current().SetInt(VIBRATION_SETTING, on ? 1 : 0);
    Device::SetVibrationEnabled(on);
    if (Toggle* vibration = m_vibration.Get())
        vibration->SetIsOnWithoutNotify(on);
    // A short buzz tells the player the switch took.
    Device::Vibrate();
}

void PanelPause::RatingOnClick() {
    if (InputBlocked())
        return;
    // The impression is counted on every platform, but only Android opens the store page, whose
    // address is the configured prefix followed by the application id.
    TrackingManager::ImpressionRatingInPause();
    if (Device::Platform() == PlatformKind::Android)
        Device::OpenURL(Sdk::Settings().storePage + Device::ApplicationId());
}

void PanelPause::SocialPageOnClick() {
    if (InputBlocked())
        return;
    Device::OpenURL(m_socialPage);
}
