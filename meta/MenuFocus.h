#pragma once
// Keyboard and controller play of the menus: the arrows (or the D-pad) move a frame between the buttons of
// the open popup, or of the home view when none is open, and Enter presses the framed one.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

class MenuFocus : public platform::Component {
public:
    // The frame drawn around the focused button.
    platform::Ref<platform::RectTransform> m_frame;

    void Awake() override;
    void Update(float dt) override;
    void VisitFields(platform::FieldVisitor& v) override { v.Field("m_frame", m_frame); }
    platform::Button* focused() const { return m_focused.Get(); }

    // The button reached from `from` going in direction (dx, dy) among `candidates`; null when none lies
    // that way. Distances along the direction count once, sideways twice.
    static platform::Button* Next(platform::Button* from, platform::Vec2 direction,
                                  const std::vector<platform::Button*>& candidates);

private:
    platform::GameObject* Scope() const;
    void Place();
    platform::Ref<platform::Button> m_focused;
};
