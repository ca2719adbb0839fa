#pragma once
// The wooden cloud platform: a middle plank of whole metres with an end piece either side and a box a
// little wider than the plank. Hand-written levels set the middle's width; the platform lays itself out.
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class ObjectWoodCloud : public platform::Component {
public:
    platform::Ref<platform::Transform> m_leftPart, m_rightPart;
    platform::Ref<platform::SpriteRenderer> m_refSizeRenderer;
    platform::Ref<platform::BoxCollider2D> m_collider;
    float m_colliderOffset = 2;

    void Awake() override;
    void UpdateSize();
    void UpdateBorderPos();
    void UpdateColliderSize();
    void VisitFields(platform::FieldVisitor& v) override;
};
