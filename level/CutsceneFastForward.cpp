#include "level/CutsceneFastForward.h"

#include "level/GameController.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

using namespace platform;

void CutsceneFastForward::VisitFields(FieldVisitor& v) {
    v.Field("m_condition", m_condition);
    v.Field("m_process", m_process);
    v.Field("m_arrow", m_arrow);
}

float CutsceneFastForward::fill() const {
    const Image* bar = m_process.Get();
    return bar ? bar->fillAmount : 0;
}

void CutsceneFastForward::ShowBar(bool on) {
    if (GameObject* arrow = m_arrow.Get())
        arrow->SetActive(on);
    if (Image* bar = m_process.Get())
        bar->gameObject().SetActive(on);
}

void CutsceneFastForward::Reset(bool clearSkip) {
    m_tweener.Kill();
    m_skiping = false;
    if (clearSkip)
        m_skiped = false;
    if (Image* bar = m_process.Get())
        bar->fillAmount = 0;
    ShowBar(false);
}

void CutsceneFastForward::Awake() {
    Reset(true);
}
void CutsceneFastForward::OnEnable() {
    Reset(true);
}
void CutsceneFastForward::OnDisable() {
    Reset(false);
}

void CutsceneFastForward::OnPointerDown(const PointerEvent&) {
    if (m_skiping || m_skiped)
        return;
    Reset(false);
    ShowBar(true);
    m_skiping = true;
    Ref<Image> bar = m_process;
    Ref<CutsceneFastForward> self = this;
    m_tweener = Tweens::To([bar] { return bar ? bar.Get()->fillAmount : 0.f; },
                           [bar](float v) {
                               if (Image* b = bar.Get())
                                   b->fillAmount = v;
                           },
                           1.f, m_condition)
                    .SetEase(Ease::Linear)
                    .OnComplete([self] {
                        if (CutsceneFastForward* ff = self.Get())
                            ff->OnFilled();
                    });
}

void CutsceneFastForward::OnPointerUp(const PointerEvent&) {
    if (m_skiped)
        return;
    Reset(false);
}

void CutsceneFastForward::OnFilled() {
    m_tweener = TweenHandle();
    GameController::SkipCutscene();
    m_skiped = true;
    Reset(false);
}
