/*
 * Shows each noticeEvent message on a panel that hides itself: Show sets the text and restarts one
 * timer, and IHide clears the message and the panel when it ends.
 */
#include "core/NoticeUI.h"

#include "core/MainController.h"
#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/Text.h"

void NoticeUI::Awake() {
    Listen(MainController::noticeEvent, [this](const std::string& message) { Show(message); });
    if (platform::GameObject* panel = m_panel.Get())
        panel->SetActive(false);
}

void NoticeUI::VisitFields(platform::FieldVisitor& v) {
    v.Field("m_panel", m_panel);
    v.Field("m_text", m_text);
    v.Field("m_showTime", m_showTime);
}

void NoticeUI::Show(const std::string& message) {
    m_current = message;
    if (platform::Text* text = m_text.Get())
        text->text = message;
    if (platform::GameObject* panel = m_panel.Get())
        panel->SetActive(true);
    // The earlier timer must end first: otherwise a notice raised 2 s into a 3 s one would vanish
    // after 1 s.
    m_hide.Stop();
    m_hide = StartCoroutine(IHide());
}

platform::Routine NoticeUI::IHide() {
    // Real time: a notice raised under a pause still goes away.
    co_await platform::RealSeconds(m_showTime);
    m_current.clear();
    if (platform::GameObject* panel = m_panel.Get())
        panel->SetActive(false);
}
