#pragma once
// A pressure plate: down while the hero, a crate or a walking platform stands on it, sending its key with
// true when the first presser arrives and false when the last one leaves.
#include <string>
#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

namespace platform {
class SkeletonAnimation;
}

class ObjectSwitchPress : public platform::Component {
public:
    std::string m_key;
    platform::Ref<platform::SkeletonAnimation> m_button; // "down" and "up"
    bool m_playerAcceptOnly = false;
    bool m_oneWayOnly = false;
    std::string m_audio = "lever-switch";

    static void Reflect(platform::TypeBuilder<ObjectSwitchPress>& b);
    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate(float dt) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;

    void SetKey(std::string key) { m_key = std::move(key); }
    void ResetState();

    bool on() const { return m_on; }
    size_t pressers() const { return m_colliders.size(); }

private:
    bool Accepts(const platform::Collider2D& other) const;
    void Release();
    bool m_on = false;
    std::vector<platform::Ref<platform::Collider2D>> m_colliders;
};
