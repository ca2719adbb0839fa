#pragma once
// Relays the contact callbacks of a collider's object to methods named in the level data, so a child
// collider can report to whatever object the designer chose.
#include <any>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

// Passed to receivers when a handler names a sender: the sender and the contact information (the other
// collider for trigger callbacks, the collision record for collision callbacks).
struct CollisionData {
    platform::Ref<platform::GameObject> sender;
    std::any data;
};

struct TriggerHandler {
    platform::Ref<platform::GameObject> sender;
    platform::Ref<platform::GameObject> receiver;
    std::string method;
    void VisitFields(platform::FieldVisitor& v) {
        v.Field("sender", sender);
        v.Field("receiver", receiver);
        v.Field("method", method);
    }
};

class Trigger2DHelper : public platform::Component {
public:
    // An empty mask relays every layer.
    platform::LayerMask m_layerMask;
    std::vector<TriggerHandler> m_onTriggerEnter2D, m_onTriggerExit2D, m_onTriggerStay2D;
    std::vector<TriggerHandler> m_onCollisionEnter2D, m_onCollisionExit2D, m_onCollisionStay2D;

    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
    void OnTriggerStay2D(platform::Collider2D& other) override;
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;
    void OnCollisionExit2D(const platform::Collision2D& collision) override;
    void OnCollisionStay2D(const platform::Collision2D& collision) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    void Relay(const std::vector<TriggerHandler>& handlers, platform::GameObject* otherObject, const std::any& info);
    void RelayTrigger(const std::vector<TriggerHandler>& handlers, platform::Collider2D& other);
    void RelayCollision(const std::vector<TriggerHandler>& handlers, const platform::Collision2D& collision);
};
