#pragma once
// A lever on a hinge that the hero pushes over: its state follows the handle's angle, and the lever the
// hero touched last sends its keys when the state changes and leads the levers sharing its sync key.
#include <string>
#include <vector>

#include "platform/event/Event.h"
#include "platform/math/Vector.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

class ObjectSwitch : public platform::Component {
public:
    static constexpr float ON_FROM = 315; // degrees of the handle at or past which the lever turns
    static constexpr float OFF_TO = 45;

    std::vector<std::string> m_keys;
    std::string m_syncKey = "SYNC-KEY-1";
    bool m_invert = false;
    platform::Ref<platform::GameObject> m_switchJoin; // the handle, with its hinge
    std::string m_audio = "lever-switch";

    static platform::Event<const platform::Ref<platform::GameObject>&> s_masterEvent;
    static platform::Event<platform::Vec3, platform::Vec3, const std::string&, bool> s_syncTransformEvent;

    static void Reflect(platform::TypeBuilder<ObjectSwitch>& b);
    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override;
    void Update(float dt) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    void ResetState();
    bool on() const { return m_on; }
    bool master() const { return m_master; }

private:
    void InitDirection();
    // The hero passes through the handle while it leans away from him, and pushes it while it leans his way.
    void LetHeroPass();
    bool m_on = false;
    bool m_master = false;
    platform::Ref<platform::Collider2D> m_heroBody; // the last hero body that came into the lever's zone
};

// Marks the handle of a hinge lever; it takes no part in the lever's contacts.
class ObjectSwitchChild : public platform::Component {};
