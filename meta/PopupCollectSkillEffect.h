#pragma once
// The full-screen flourish when the hero keeps a skin and weapon from a try-on bubble: a burst in the skin's
// colour over the level while input is blocked. A second request while one shows is dropped, and a safety
// timeout always lifts the blocker.
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

class PopupCollectSkillEffect : public platform::Component {
public:
    static constexpr float SHOW_TIME = 1.5f; // seconds of real time the burst plays
    static constexpr float SAFETY_TIME = 4;  // seconds of real time after which the blocker lifts anyway

    void Awake() override;

    void OnShow(const std::string& skin, const std::string& weapon);
    void ShowComplete();

    // The colour animation of a skin: "orange" for "5", "green" for "6", "purple" for "7", else "blue".
    static const char* AnimationOf(const std::string& skin);
    bool showing() const { return m_showing; }
    const std::string& animation() const { return m_bgColor; }

private:
    platform::Routine IShow();

    bool m_showing = false;
    std::string m_bgColor;
    platform::RoutineHandle m_routine;
};
