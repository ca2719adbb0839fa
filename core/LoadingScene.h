#pragma once
// The first screen: fixes the display settings, loads the profile, runs the progress bar and starts the
// services one per frame in their fixed order; when loading is done the bar fills and the game scene opens.
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class Image;
class Text;
} // namespace platform

class LoadingScene : public platform::Component {
public:
    platform::Ref<platform::Image> m_process;
    // Shows why start-up stopped when the game cannot start.
    platform::Ref<platform::Text> m_errorText;

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

    float Progress() const;
    bool ResourceComplete() const { return m_resourceComplete; }

    // Seconds of the bar's phases.
    static constexpr float FIRST_PHASE_TARGET = 0.85f;
    static constexpr float FIRST_PHASE_TIME = 3.f;
    static constexpr float SECOND_PHASE_TIME = 15.f;
    static constexpr float FINISH_TIME = 0.1f;

private:
    void DoProgress(float target, float time, std::function<void()> onComplete = nullptr);
    void SetProgress(float value);
    platform::Routine IComplete();
    bool m_resourceComplete = false;
    float m_progress = 0;
    platform::TweenHandle m_tweener;
};
