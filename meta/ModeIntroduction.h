#pragma once
// Introduces a newly available play mode: its icon flies in over a darkened screen, waits, and flies into
// the bosses button, and then the pointing hand shows that button. One mode at a time, in request order.
#include <vector>

#include "core/GameEnums.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Image;
class RectTransform;
} // namespace platform

class ModeIntroduction : public platform::Component {
public:
    float m_moveInTime = 2, m_moveOutTime = 2, m_idleTime = 2; // seconds of game time
    platform::Ref<platform::GameObject> m_panel;
    platform::Ref<platform::GameObject> m_buttonModeSelection;
    platform::Vec2 m_iconStartPos{};
    platform::Ref<platform::RectTransform> m_objectToShow;

    void Awake() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void OnActive(PlayMode mode, bool toShow);
    bool showing() const { return m_showing; }
    const std::vector<PlayMode>& waiting() const { return m_toShowModes; }

private:
    void ResetIcons();
    void Introduce(PlayMode mode);
    platform::Ref<platform::Image> m_mask;
    std::vector<PlayMode> m_toShowModes;
    bool m_showing = false;
};
