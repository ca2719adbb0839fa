#pragma once
// The level's pause panel: freezes the level while shown and offers resume, restart, home, skipping the
// level for a rewarded video, the music, sound and vibration switches, the store's rating page and the
// game's social-media page.
#include <string>

#include "meta/PopupBase.h"
#include "platform/ui/Graphic.h"

namespace platform {
class Toggle;
}

class PanelPause : public PopupBase {
public:
    // The stored vibration switch (1 on, 0 off; on when absent).
    static constexpr const char* VIBRATION_SETTING = "vibration-setting";

    platform::Ref<platform::Toggle> m_music;
    platform::Ref<platform::Toggle> m_sound;
    platform::Ref<platform::Toggle> m_vibration;
    platform::Ref<platform::Button> m_buttonSkip;
    platform::UiMaterial m_grayMat = platform::UiMaterial::Grey;
    std::string m_socialPage = "https://social.localhost/emberfall";

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<PanelPause>& t);

    void CloseOnclick();
    void RestartOnclick();
    void HomeOnclick();
    void SkipLevelOnclick();
    void MusicOnclick();
    void SoundOnclick();
    void VibrationOnclick();
    void RatingOnClick();
    void SocialPageOnClick();

    // Applies the stored vibration switch to the device (start-up and the toggle).
    static void ApplyVibrationSetting();

private:
};
