/*
 * Forwards physics contacts as messages. Each callback picks its own handler list, RelayTrigger or
 * RelayCollision wraps the contact information, and Relay filters by the other object's layer and
 * sends to the receivers in list order.
 */
#include "core/Trigger2DHelper.h"

#include "platform/message/Message.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/GameObject.h"

using namespace platform;

void Trigger2DHelper::Relay(const std::vector<TriggerHandler>& handlers, GameObject* otherObject,
                            const std::any& info) {
    if (!otherObject) return;
    // The mask tests the other object, not this one. A value of 0 skips the test, so an unset mask
    // lets every layer through.
    if (m_layerMask.value != 0 && !m_layerMask.Contains(otherObject->layer())) return;
    // Copy: a receiver may change this component's lists or destroy it.
    std::vector<TriggerHandler> list = handlers;
    for (auto& h : list) {
        // Looked up anew for each handler, because an earlier message may have destroyed this
        // receiver.
        GameObject* receiver = h.receiver.Get();
        if (!receiver || h.method.empty()) continue;
        // The payload's type depends on the handler: CollisionData when a sender is set, otherwise
        // the bare information, which is a Ref<Collider2D> for triggers and a Collision2D for
        // collisions. A receiving method must unpack exactly that type, so setting or clearing a
        // sender changes what it has to expect.
        if (h.sender) SendMessage(*receiver, h.method, std::any(CollisionData{h.sender, info}), SendMode::Required);
        else SendMessage(*receiver, h.method, info, SendMode::Required);
    }
}

void Trigger2DHelper::RelayTrigger(const std::vector<TriggerHandler>& handlers, Collider2D& other) {
    Relay(handlers, &other.gameObject(), std::any(Ref<Collider2D>(&other)));
}

void Trigger2DHelper::RelayCollision(const std::vector<TriggerHandler>& handlers, const Collision2D& collision) {
    Relay(handlers, collision.gameObject.Get(), std::any(collision));
}

void Trigger2DHelper::OnTriggerEnter2D(Collider2D& other) { RelayTrigger(m_onTriggerEnter2D, other); }
void Trigger2DHelper::OnTriggerExit2D(Collider2D& other) { RelayTrigger(m_onTriggerExit2D, other); }
void Trigger2DHelper::OnTriggerStay2D(Collider2D& other) { RelayTrigger(m_onTriggerStay2D, other); }
void Trigger2DHelper::OnCollisionEnter2D(const Collision2D& c) { RelayCollision(m_onCollisionEnter2D, c); }
void Trigger2DHelper::OnCollisionExit2D(const Collision2D& c) { RelayCollision(m_onCollisionExit2D, c); }
void Trigger2DHelper::OnCollisionStay2D(const Collision2D& c) { RelayCollision(m_onCollisionStay2D, c); }

void Trigger2DHelper::VisitFields(FieldVisitor& v) {
    v.Field("m_layerMask", m_layerMask);
    v.Field("m_onTriggerEnter2D", m_onTriggerEnter2D);
    v.Field("m_onTriggerExit2D", m_onTriggerExit2D);
    v.Field("m_onTriggerStay2D", m_onTriggerStay2D);
    v.Field("m_onCollisionEnter2D", m_onCollisionEnter2D);
    v.Field("m_onCollisionExit2D", m_onCollisionExit2D);
    v.Field("m_onCollisionStay2D", m_onCollisionStay2D);
}
