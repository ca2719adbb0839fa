#pragma once
// A rewarded-video bubble that flees along its path each time the hero comes near (its "vision" child sees
// the hero), framed by a camera showcase while it flies; it can also hold a teleport.
#include <vector>

#include "level_objects/LevelObjectHelpers.h"
#include "level_objects/ObjectAds.h"

class ObjectAdsPath : public AdsBubble {
public:
    std::vector<platform::Vec3> m_path;               // world positions, in order
    platform::Ref<platform::GameObject> m_virtualCam; // frames the bubble while it flees
    float m_moveTime = 3;                             // seconds per leg

    void VisitFields(platform::FieldVisitor& v) override;
    // Starts the next leg of the path; after the last point the bubble stays.
    void MoveToNextPoint();
    int pointIndex() const { return m_pointIndex; }
    bool fleeing() const { return m_fleeing; }

protected:
    // The fleeing bubble takes any collider of the hero.
    bool Accepts(const platform::Collider2D& other) const override { return LevelObjects::IsPlayer(other); }
    void Prepare() override;
    int FormDelayFrames() const override { return 3; }

private:
    platform::Routine ILeg();
    platform::Ref<platform::GameObject> m_vision;
    int m_pointIndex = 0;
    bool m_fleeing = false;
    bool m_arrived = false;
};

// The fleeing bubble's eyes: the hero touching it sends the bubble on its next leg.
class ObjectAdsPathChild : public platform::Component {
public:
    platform::Ref<ObjectAdsPath> m_parent;

    void VisitFields(platform::FieldVisitor& v) override { v.Field("m_parent", m_parent); }
    void Awake() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
};
