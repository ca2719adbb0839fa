/*
 * Looks for a wheel among the popup's children and adopts its buttons as the popup's own next and
 * home, so the same click handlers serve both layouts. Whether Awake found one decides how IShown
 * runs: with a wheel it only times the music, without one it also hides the buttons and reveals
 * them itself. The waits count real time.
 */
#include "meta/PopupWin.h"

#include "core/MainController.h"
#include "meta/PopupSpin.h"
#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/Button.h"

using namespace platform;

void PopupWin::Awake() {
    m_popupType = PopupType::Win;
    // The wheel's own buttons are this popup's next and home: the wheel reveals them once it has paid.
    if (PopupSpin* wheel = gameObject().GetComponentInChildren<PopupSpin>(true)) {
        m_wheel = wheel;
        GameObject* next = wheel->gameObject().Find("buttons/button-next");
        GameObject* home = wheel->gameObject().Find("buttons/button-home");
        if (Button* b = next ? next->GetComponent<Button>() : nullptr) {
            m_buttonNext = b;
            KeepSubscription(b->onClick.Add([this] { NextOnClick(); }));
        }
        if (Button* b = home ? home->GetComponent<Button>() : nullptr) {
            m_buttonHome2 = b;
            KeepSubscription(b->onClick.Add([this] { HomeOnClick(); }));
        }
        // If the wheel has no such button, m_buttonSpin keeps whatever it already held.
        if (Button* spin = wheel->gameObject().Find("button-spin")
                               ? wheel->gameObject().Find("button-spin")->GetComponent<Button>()
                               : nullptr)
            m_buttonSpin = spin;
    }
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

bool PopupWin::hasWheel() const {
    return m_wheel.Get() != nullptr;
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
    if (m_wheel.Get()) {
        // The wheel reveals the buttons that are interactable once it has paid.
        co_await RealSeconds(MUSIC_DELAY);
        PlayWinMusic();
        co_return;
    }
    // Without a wheel the buttons show after a moment.
    for (Button* b : {m_buttonNext.Get(), m_buttonHome2.Get()})
        if (b)
            b->gameObject().SetActive(false);
    co_await RealSeconds(BUTTONS_DELAY);
    // The references are read again after the wait because a button may have gone meanwhile; one
    // that is not interactable stays hidden.
    for (Button* b : {m_buttonNext.Get(), m_buttonHome2.Get()})
        if (b && b->interactable)
            b->gameObject().SetActive(true);
    // One second of the delay is already spent, so 5.5 - 1 = 4.5 s more starts the music at the
    // same moment as in the wheel branch.
    co_await RealSeconds(MUSIC_DELAY - BUTTONS_DELAY);
    PlayWinMusic();
}
