#pragma once
// The toast that slides in when a daily mission moves on: the mission, its progress bar counting up from
// the old progress, a short hold, and the slide back out.
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Image;
class RectTransform;
class Slider;
class Text;
} // namespace platform
class DailyMission;

class IngamePopupDailyMission : public platform::Component {
public:
    static constexpr float SLIDE_TIME = 0.5f; // seconds of real time
    static constexpr float LERP_TIME = 0.5f;  // seconds of real time
    static constexpr float HOLD_TIME = 2;     // seconds of real time
    static constexpr float FIRST_Y = -200;    // reference units below its resting place
    static constexpr float STACK_STEP = -150; // per other toast on screen

    platform::Ref<platform::RectTransform> m_missionBar;
    platform::Ref<platform::Image> m_missionIcon;
    platform::Ref<platform::Text> m_name, m_description, m_progressText;
    platform::Ref<platform::Slider> m_progressSlider;
    platform::AssetRef m_notiSFX;
    bool isRunning = false;

    void VisitFields(platform::FieldVisitor& v) override;

    // `activeCount` is the number of other toasts on screen.
    void RunNotification(const DailyMission& mission, int activeCount);
    bool CheckRunning() const { return isRunning; }

private:
    platform::Routine LerpSliderValue(float duration, int oldProgress, int progress, int condition);
    void SlideTo(float y, std::function<void()> done);
    platform::RoutineHandle m_lerp;
};
