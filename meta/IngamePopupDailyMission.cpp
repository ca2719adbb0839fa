/*
 * Plays one mission's progress as a sequence of steps: the bar slides to its stacked place, the
 * slider fills from the old progress to the new, and after a hold the bar slides back to y 0.
 * RunNotification writes the texts and starts the slide, whose completion starts LerpSliderValue,
 * which ends by calling SlideTo again. isRunning ties the steps together: it goes up with a
 * notification and down when the slide out completes, so a change in between refills the slider
 * without sliding the bar in again.
 */
#include "meta/IngamePopupDailyMission.h"

#include <algorithm>

#include "core/DailyMission.h"
#include "core/SoundManager.h"
#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace platform;

void IngamePopupDailyMission::VisitFields(FieldVisitor& v) {
    v.Field("m_missionBar", m_missionBar);
    v.Field("m_missionIcon", m_missionIcon);
    v.Field("m_name", m_name);
    v.Field("m_description", m_description);
    v.Field("m_progressText", m_progressText);
    v.Field("m_progressSlider", m_progressSlider);
    v.Field("m_notiSFX", m_notiSFX);
}

// Earlier tweens on the bar are killed first so that two slides never fight over its y. Without a
// bar, done runs at once, so the sequence still moves on to its next step.
void IngamePopupDailyMission::SlideTo(float y, std::function<void()> done) {
    RectTransform* bar = m_missionBar.Get();
    if (!bar) {
        if (done)
            done();
        return;
    }
    Ref<RectTransform> ref(bar);
    TransformTweens::Kill(bar->transform());
    // The getter and setter run on later frames, when the bar may be gone, so they hold a Ref and
    // test it each time.
    Tweens::To([ref] { return ref.Get() ? ref.Get()->anchoredPosition().y : 0.f; },
               [ref](float value) {
                   if (RectTransform* r = ref.Get())
                       r->SetAnchoredPosition({r->anchoredPosition().x, value});
               },
               y, SLIDE_TIME)
        .SetUpdate(UpdateMode::Unscaled)
        .SetTarget(TransformTweens::Key(bar->transform()))
        .OnComplete(std::move(done));
}

void IngamePopupDailyMission::RunNotification(const DailyMission& mission, int activeCount) {
    if (Image* icon = m_missionIcon.Get(); icon && !mission.icon.empty())
        icon->sprite = mission.icon;
    if (Text* t = m_name.Get())
        t->text = mission.name;
    if (Text* t = m_description.Get())
        t->text = mission.description;
    if (Text* t = m_progressText.Get())
        t->text = std::to_string(mission.oldProgress) + "/" + std::to_string(mission.condition);
    // Copied by value because the routine and the callback run on after this call and must not
    // depend on the mission reference.
    const int oldProgress = mission.oldProgress, progress = mission.progress, condition = mission.condition;
    // Over any popup of the hub that opened since.
    gameObject().SetAsLastSibling();
    // One routine per toast: a change while it runs starts it over, so only the newest slides it out.
    m_lerp.Stop();
    if (isRunning) {
        m_lerp = StartCoroutine(LerpSliderValue(LERP_TIME, oldProgress, progress, condition));
    } else {
        Ref<IngamePopupDailyMission> self(this);
        // The first toast stops at -200; one with two others on screen stops at -150 * 2 - 200 =
        // -500.
        SlideTo(STACK_STEP * float(activeCount) + FIRST_Y, [self, oldProgress, progress, condition] {
            if (IngamePopupDailyMission* toast = self.Get())
                toast->m_lerp = toast->StartCoroutine(
                    toast->LerpSliderValue(LERP_TIME, oldProgress, progress, condition));
        });
    }
    isRunning = true;
}

Routine IngamePopupDailyMission::LerpSliderValue(float duration, int oldProgress, int progress,
                                                 int condition) {
    SoundManager::PlaySound(m_notiSFX.address, false, false);
    // A condition of 0 or less gives an empty slider instead of a division by zero. Going from 3
    // to 5 out of 10 fills from 0.3 to 0.5.
    const float start = condition > 0 ? float(oldProgress) / float(condition) : 0;
    const float end = condition > 0 ? float(progress) / float(condition) : 0;
    for (float elapsed = 0; elapsed < duration; elapsed += Time::unscaledDeltaTime()) {
        if (Slider* slider = m_progressSlider.Get())
            slider->SetValueWithoutNotify(start + std::clamp(elapsed / duration, 0.f, 1.f) * (end - start));
        co_await NextFrame();
    }
    // The loop stops before it draws the full ratio, so the exact end value is written here.
    if (Slider* slider = m_progressSlider.Get())
        slider->SetValueWithoutNotify(end);
    if (Text* t = m_progressText.Get())
        t->text = std::to_string(progress) + "/" + std::to_string(condition);
    co_await RealSeconds(HOLD_TIME);
    Ref<IngamePopupDailyMission> self(this);
    SlideTo(0, [self] {
        if (IngamePopupDailyMission* toast = self.Get())
            toast->isRunning = false;
    });
}
