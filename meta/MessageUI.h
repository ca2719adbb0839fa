#pragma once
// The notice strip: a message of the game ("No Video ads are available at the moment", ...) slides down
// from the top edge, stays a moment and slides back. Runs on unscaled time, so it moves under a pause and
// under an advertisement alike.
#include <string>

#include "platform/scene/Component.h"

namespace platform {
class RectTransform;
class Text;
} // namespace platform

class MessageUI : public platform::Component {
public:
    platform::Ref<platform::RectTransform> m_panel;
    platform::Ref<platform::Text> m_text;

    static constexpr float SLIDE = 300;             // reference units
    static constexpr float SLIDE_IN_CUTSCENE = 500; // below the letterbox bars
    static constexpr float SLIDE_TIME = 0.5f;       // seconds of unscaled time
    static constexpr float HOLD_TIME = 2;

    void Awake() override;
    void Update(float dt) override;
    void VisitFields(platform::FieldVisitor& v) override;

    void Show(const std::string& message);
    bool Showing() const { return m_phase != Phase::Hidden; }
    const std::string& Message() const { return m_message; }

private:
    enum class Phase { Hidden, In, Hold, Out };
    void Place(float shown); // 0 hidden .. 1 fully down
    Phase m_phase = Phase::Hidden;
    float m_clock = 0;
    float m_restY = 0;
    float m_distance = SLIDE;
    std::string m_message;
};
