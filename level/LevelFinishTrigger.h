#pragma once
// The end of a level: when a collider tagged "Player" enters its trigger it announces the finish (the hero
// stops) and, once the hero's win pose has had its time, ends the level with the win rule. Stands where a
// finish house with its own animation does not.
#include "platform/math/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class LevelFinishTrigger : public platform::Component {
public:
    // Where the hero walks in and where it stops, relative to this object (metres).
    platform::Vec2 m_startOffset{-1, 0};
    platform::Vec2 m_finishOffset{0, 0};
    // Seconds of game time from the finish to the win.
    float m_winDelay = 1;

    void VisitFields(platform::FieldVisitor& v) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    bool reached() const { return m_reached; }

private:
    platform::Routine IWin();
    bool m_reached = false;
};
