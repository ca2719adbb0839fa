#include "meta/PopupWin.h"

#include "core/MainController.h"
#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/Button.h"

using namespace platform;

void PopupWin::Awake() {
    m_popupType = PopupType::Win;
    PopupBase::Awake();
}

void PopupWin::VisitFields(FieldVisitor& v) {
    PopupLevelEnd::VisitFields(v);
    v.Field("m_buttonSpin", m_buttonSpin);
}

void PopupWin::Reflect(TypeBuilder<PopupWin>& t) {
    t.Method("ReplayOnClick", &PopupWin::ReplayOnClick)
        .Method("NextOnClick", &PopupWin::NextOnClick)
        .Method("HomeOnClick", &PopupWin::HomeOnClick)
        .Method("CloseOnclick", &PopupWin::CloseOnclick);
}

Transform* PopupWin::GetSpinButton() const {
    Button* spin = m_buttonSpin.Get();
    return spin ? &spin->transform() : nullptr;
}

Routine PopupWin::TutorialHand(float delay) {
    co_await RealSeconds(delay);
    MainController::ActiveHandOnButton(PopupType::Win, true);
}

Routine PopupWin::IShown() {
    // The wheel reveals the buttons that are interactable; without one spinning yet, they show after a
    // moment.
    for (Button* b : {m_buttonNext.Get(), m_buttonHome2.Get()})
        if (b)
            b->gameObject().SetActive(false);
    co_await RealSeconds(BUTTONS_DELAY);
    for (Button* b : {m_buttonNext.Get(), m_buttonHome2.Get()})
        if (b && b->interactable)
            b->gameObject().SetActive(true);
    co_await RealSeconds(MUSIC_DELAY - BUTTONS_DELAY);
    PlayWinMusic();
}
