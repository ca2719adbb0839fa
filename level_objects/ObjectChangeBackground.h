#pragma once
// Zones that swap the background theme: in side mode by the side the hero comes in from, in area mode
// while the hero is inside. ObjectChangeBackground is the older zone (it reads the run's hearts), and
// STObjectChangeBackground the newer one (it reads the hero's hit points and only the hero's body).
#include "core/GameEnums.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"

class ObjectChangeBackground : public platform::Component {
public:
    Season m_startSeason = Season::Spring;
    Season m_endSeason = Season::Summer;
    float m_fadeTime = 1; // seconds
    bool m_useArea = false;

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;

protected:
    virtual bool Blocked(const platform::Collider2D& other) const;
    bool m_gameFinished = false;
    bool m_ballDead = false;
};

class STObjectChangeBackground : public ObjectChangeBackground {
protected:
    bool Blocked(const platform::Collider2D& other) const override;
};
