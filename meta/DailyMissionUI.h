#pragma once
// One row of the daily-missions popup: the mission of its slot with its progress and rewards, a claim
// button once it is completed, and a button that swaps it for another mission after a rewarded video.
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
} // namespace platform

class DailyMissionUI : public platform::Component {
public:
    static constexpr float SKIP_OUT_TIME = 0.5f; // seconds: fading out while sliding away
    static constexpr float SKIP_BACK_AT = 0.75f; // seconds from the start: the new mission comes back
    static constexpr float SKIP_SLIDE_X = 800;   // reference units

    platform::Ref<platform::Image> m_missionIcon;
    platform::Ref<platform::Text> m_name, m_description, m_progressText;
    platform::Ref<platform::Slider> m_progressSlider;
    platform::Ref<platform::GameObject> m_coinHolder, m_heartHolder;
    platform::Ref<platform::Text> m_coinText, m_heartText;
    platform::Ref<platform::Button> m_claimButton, m_skipButton;
    int ID = 0;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<DailyMissionUI>& t);

    void Init(int id);
    void ClaimOnClick();
    void SkipOnClick();
    // Swaps the mission for a new one with its fade-out, slide and return.
    void Skip();
    bool skipping() const { return m_skipping; }

private:
    void FadeAll(float to, float duration);
    bool m_skipping = false;
};
