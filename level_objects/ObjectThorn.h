#pragma once
// A row of thorns the hero can break. The row hands its damage to every thorn's contact damage; a broken
// thorn switches its collider off (it no longer hurts) and shows its stump.
#include <vector>

#include "enemies/STObjectInteractive.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class ObjectThorn : public platform::Component {
public:
    int m_damage = 10;
    int m_amount = 0;
    platform::Ref<platform::GameObject> m_thorn;
    std::vector<platform::Ref<platform::GameObject>> thorns;

    // Our levels set m_amount and leave the list empty: the row places its thorns when created.
    void Awake() override;
    void Start() override;
    // Empties the list and removes every child but the template (the first child).
    void RemoveAllThorn();
    // m_amount active copies of the template, one metre apart.
    void SpawnThorn();
    void VisitFields(platform::FieldVisitor& v) override;
};

class ObjectThornChild : public STObjectInteractive {
public:
    platform::Ref<platform::Collider2D> m_collider;
    void Dead() override;
    void OnDeadFinish() override;
    void VisitFields(platform::FieldVisitor& v) override;
};
