#pragma once
// A zone that sends the hero to a fixed place through the level's teleport cover.
#include "platform/math/Vector.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"

class ObjectTeleportMask : public platform::Component {
public:
    static constexpr float REARM_SECONDS = 2;

    platform::Vec3 m_destination;
    bool m_hasDestroy = true;

    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    void UpdateDestination(platform::Vec3 position) { m_destination = position; }
    platform::Vec3 GetDestination() const { return m_destination; }

private:
    platform::Routine IReactive();
    platform::Ref<platform::Collider2D> m_collider;
    platform::RoutineHandle m_reactiveRoutine;
};
