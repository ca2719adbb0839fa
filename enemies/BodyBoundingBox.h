#pragma once
// A trigger collider shaped like a skeleton's bounding-box attachment, carried along by the bone of the same
// name (the slot, the attachment and the bone share one name).
#include <string>

#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class BodyBoundingBox : public platform::Component {
public:
    std::string m_boneFollow;

    // False when the slot, its bounding box or the skeleton is missing.
    bool SetupCollider();
    void VisitFields(platform::FieldVisitor& v) override;
};
