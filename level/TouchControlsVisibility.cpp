/*
 * Works out each frame whether the latest input came from a pointer or from keys, and moves the
 * group's alpha one step toward shown or hidden. It runs on unscaled time, so a changed time scale
 * does not affect the delay or the fade.
 */
#include "level/TouchControlsVisibility.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/template/FieldVisitor.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"

using platform::Input;

void TouchControlsVisibility::Awake() {
    if (!m_group)
        m_group = GetComponent<platform::CanvasGroup>();
    m_lastPointer = platform::Time::unscaledTime();
}

void TouchControlsVisibility::VisitFields(platform::FieldVisitor& v) {
    v.Field("m_group", m_group);
    v.Field("m_hideAfter", m_hideAfter);
    v.Field("m_fadeTime", m_fadeTime);
}

void TouchControlsVisibility::Update(float) {
    const double now = platform::Time::unscaledTime();
    bool pointer = Input::TouchCount() > 0;
    for (const platform::Pointer& p : Input::Pointers())
        pointer |= p.pressed || p.down || p.up;
    const platform::Vec2 mouse = Input::Mouse().position;
    // The first frame only stores the position; compared with the initial zero it could pass for a
    // mouse move.
    if (m_mouseKnown && (mouse.x != m_mouse.x || mouse.y != m_mouse.y))
        pointer = true;
    m_mouse = mouse;
    m_mouseKnown = true;

    bool keys = false;
    for (int k = 0; k < platform::KEY_COUNT && !keys; ++k)
        keys = Input::GetKey(platform::Key(k)) || Input::GetKeyUp(platform::Key(k));
    if (pointer) {
        m_lastPointer = now;
        m_keysLast = false;
    } else if (keys) {
        m_keysLast = true;
    }
    // With the default 3 s, a touch at 10 s and a key at 11 s keep the controls shown until 13 s.
    m_shown = !m_keysLast || now - m_lastPointer < m_hideAfter;

    platform::CanvasGroup* group = m_group.Get();
    if (!group)
        return;
    // Without a positive fade time the step is a full 1, which switches at once and avoids
    // dividing by zero.
    const float step = m_fadeTime > 0 ? platform::Time::unscaledDeltaTime() / m_fadeTime : 1.f;
    group->alpha = std::clamp(group->alpha + (m_shown ? step : -step), 0.f, 1.f);
}
