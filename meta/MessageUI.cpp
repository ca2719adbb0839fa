/*
 * A notice from MainController restarts a small state machine that Update drives through In, Hold
 * and Out back to Hidden. Each phase counts m_clock from zero, and Place turns the phase's
 * progress into a panel position measured from the resting height saved in Awake.
 */
#include "meta/MessageUI.h"

#include <algorithm>

#include "core/MainController.h"
#include "core/MainModel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

void MessageUI::Awake() {
    Scene::Get().MarkPersistent(&gameObject().root());
    // The resting height has to be read before the first Place, which computes the panel's
    // position from it.
    if (RectTransform* panel = m_panel.Get())
        m_restY = panel->anchoredPosition().y;
    Place(0);
    Listen(MainController::noticeEvent, [this](const std::string& m) { Show(m); });
}

void MessageUI::VisitFields(FieldVisitor& v) {
    v.Field("m_panel", m_panel);
    v.Field("m_text", m_text);
}

void MessageUI::Show(const std::string& message) {
    m_message = message;
    if (Text* t = m_text.Get())
        t->text = message;
    // Chosen per message and kept until the next one, so the way out has the same length as the
    // way in.
    m_distance =
        MainModel::inCutscene && MainModel::currentSceneType == SceneType::Game ? SLIDE_IN_CUTSCENE : SLIDE;
    // A new message while one shows starts the toast over at once with the new text.
    Place(0);
    m_phase = Phase::In;
    m_clock = 0;
}

void MessageUI::Update(float) {
    if (m_phase == Phase::Hidden)
        return;
    m_clock += Time::unscaledDeltaTime();
    switch (m_phase) {
    case Phase::In:
        Place(std::min(1.f, m_clock / SLIDE_TIME));
        if (m_clock >= SLIDE_TIME) {
            m_phase = Phase::Hold;
            m_clock = 0;
        }
        break;
    case Phase::Hold:
        if (m_clock >= HOLD_TIME) {
            m_phase = Phase::Out;
            m_clock = 0;
        }
        break;
    case Phase::Out:
        Place(1 - std::min(1.f, m_clock / SLIDE_TIME));
        if (m_clock >= SLIDE_TIME)
            m_phase = Phase::Hidden;
        break;
    case Phase::Hidden:
        break;
    }
}

void MessageUI::Place(float shown) {
    RectTransform* panel = m_panel.Get();
    if (!panel)
        return;
    // Ease out: fast at first, settling at the bottom of its slide.
    const float eased = 1 - (1 - shown) * (1 - shown);
    Vec2 p = panel->anchoredPosition();
    // Half way, shown = 0.5 gives eased = 1 - 0.25 = 0.75, so a slide of 300 puts the panel 225
    // below its rest.
    panel->SetAnchoredPosition({p.x, m_restY - m_distance * eased});
}
