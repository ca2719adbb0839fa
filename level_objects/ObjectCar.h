#pragma once
// The rail cart: while the hero is in its zone the move controls drive it along its rail at m_speed; it
// stops at either end of the rail (the right end 2.3 m short of the rail's length, for the cart's own
// width). The controls are heard only while the hero is in the zone, and never after the cart is gone.
#include <vector>

#include "platform/event/Event.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

class ObjectCar : public platform::Component {
public:
    // The cart's length kept off the rail's far end.
    static constexpr float END_MARGIN = 2.3f;

    float m_speed = 10;
    platform::Vec2 m_startPoint, m_endPoint; // local
    platform::Ref<platform::Transform> m_startPointObj, m_endPointObj;
    platform::Ref<platform::SpriteRenderer> m_line;
    platform::Ref<platform::Rigidbody2D> m_truckle;

    int direction() const { return m_direction; }
    bool listening() const { return !m_moveInput.empty(); }
    bool lockMove() const { return m_lockMove; }
    platform::Vec3 startPos() const { return m_startPos; }

    void Awake() override;
    void Start() override;
    void FixedUpdate(float dt) override;
    void OnPlayerTriggerEnter(platform::Ref<platform::Collider2D> other);
    void OnPlayerTriggerExit(platform::Ref<platform::Collider2D> other);

    // Authoring: the rail between the two local points.
    void InitPoint();
    void UpdatePos(platform::Vec2 startPos, platform::Vec2 endPos);
    void UpdateLine();
    platform::Vec2 GetStartPoint() const;
    platform::Vec2 GetEndPoint() const;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<ObjectCar>& b);

private:
    void CheckEnds();
    void PutAt(platform::Vec3 local);
    void LeaveControls();
    platform::Vec3 m_startPos;
    bool m_start = false;
    int m_direction = 0;
    bool m_lockMove = false;
    std::vector<platform::Subscription> m_moveInput;
};
