#pragma once
// Shows the on-screen controls to players who touch or use the mouse, and fades them out after a few
// seconds of play on the keyboard or a game controller. Hidden buttons still take touches: the first touch
// brings them back.
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class CanvasGroup;
}

class TouchControlsVisibility : public platform::Component {
public:
    platform::Ref<platform::CanvasGroup> m_group; // the control panel's group
    float m_hideAfter = 3;                        // seconds of real time of key play before they hide
    float m_fadeTime = 0.3f;                      // seconds of real time of the fade either way

    void Awake() override;
    void Update(float dt) override;
    void VisitFields(platform::FieldVisitor& v) override;

    bool shown() const { return m_shown; }

private:
    bool m_shown = true;
    bool m_keysLast = false;  // the latest input came from keys or a controller
    double m_lastPointer = 0; // real time of the last touch or mouse use
    platform::Vec2 m_mouse{}; // the mouse position of the last frame
    bool m_mouseKnown = false;
};
