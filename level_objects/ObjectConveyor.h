#pragma once
// The conveyor belt: a surface region drives bodies along it at m_speed while the belt's texture scrolls and
// its end wheels turn. A belt without its scrolling look neither scrolls nor drives.
#include <string>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/SurfaceEffector2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class ObjectConveyor : public platform::Component {
public:
    float m_speed = 10;
    platform::Vec3 m_startPoint, m_endPoint; // world points of the belt's ends
    platform::Ref<platform::Transform> m_startPointObj, m_endPointObj;
    platform::Ref<platform::Transform> m_gearStart, m_gearEnd;
    platform::Ref<platform::SpriteRenderer> m_line;
    platform::Ref<platform::BoxCollider2D> m_collider;
    platform::Ref<platform::SurfaceEffector2D> m_effector;
    std::string m_shader; // the belt's scrolling look; empty leaves the belt still

    float offsetX() const { return m_offsetX; }
    // Lays the belt between its two ends: markers, sprite, box and angle.
    void UpdateLine();
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    bool m_material = false;
    float m_offsetX = 0;
};
