#pragma once
// Sizing of the seesaw planks: the plank's picture and box take m_size (the box a little shorter, so the
// plank does not catch on what it hinges between); the lit plank also sets its two lights at its ends. The
// tilting is the hinged body's own physics.
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class ObjectSeesaw : public platform::Component {
public:
    float m_size = 7;
    platform::Ref<platform::SpriteRenderer> m_floor;
    platform::Ref<platform::BoxCollider2D> m_box;

    // Hand-written levels set m_size; the plank lays itself out when created.
    void Awake() override;
    void UpdateSize();
    void VisitFields(platform::FieldVisitor& v) override;
};

class ObjectSeeSawLight : public platform::Component {
public:
    float m_size = 5;
    platform::Ref<platform::SpriteRenderer> m_floor;
    platform::Ref<platform::BoxCollider2D> m_floorCollider;
    float m_lightInner = 1;
    float m_lightOutter = 3;
    platform::Ref<platform::Light2D> m_leftLight, m_rightLight;

    void Start() override;
    void UpdateSize();
    void UpdateLightSize();
    void VisitFields(platform::FieldVisitor& v) override;
};
