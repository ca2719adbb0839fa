#pragma once
// A heal potion: the hero touching it gets hit points back.
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

class STObjectHealPotion : public platform::Component {
public:
    int m_healthPoints = 20;
    std::string m_audioCollect = "heal-potion";

    static void Reflect(platform::TypeBuilder<STObjectHealPotion>& b);
    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override { m_stop = false; }
    void OnTriggerEnter2D(platform::Collider2D& other) override { OnTrigger(&other); }
    // Also reached by name from a contact relay of the level data.
    void OnTrigger(platform::Ref<platform::Collider2D> other);

private:
    bool m_stop = true; // armed when it first runs
};
