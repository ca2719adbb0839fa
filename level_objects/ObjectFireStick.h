#pragma once
// A bar of fire turning about its pivot, a whole turn every m_duration seconds, for ever. Its burning parts
// are child colliders whose contacts are relayed here; the hero loses a heart on each relayed entry.
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"

class ObjectFireStick : public platform::Component {
public:
    bool m_clockwise = false;
    float m_duration = 5;
    platform::Ref<platform::SpriteRenderer> m_stick;
    platform::Ref<platform::BoxCollider2D> m_collider;

    void Start() override;
    void OnDestroy(platform::DestroyReason reason) override;
    // The relayed contact of one of the bar's colliders.
    void OnStickTrigger(platform::Ref<platform::Collider2D> other);
    // The bar sprite becomes `lenght` long and its box runs from the pivot along it.
    void UpdateSize(float lenght);
    const platform::TweenHandle& tweener() const { return m_tweener; }

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<ObjectFireStick>& b);

private:
    platform::TweenHandle m_tweener;
};
