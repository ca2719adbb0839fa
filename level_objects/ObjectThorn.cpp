/*
 * Fills a row with copies of a template thorn, or takes a list set beforehand, and writes the
 * row's damage into the thorns. Awake builds the list before Start walks it, so copies and listed
 * thorns are treated alike. A single thorn's breaking is handled apart from the row, in
 * ObjectThornChild.
 */
#include "level_objects/ObjectThorn.h"

#include "hero/STObjectDealDamage.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

using namespace platform;

void ObjectThorn::VisitFields(FieldVisitor& v) {
    v.Field("m_damage", m_damage);
    v.Field("m_amount", m_amount);
    v.Field("m_thorn", m_thorn);
    v.Field("thorns", thorns);
}

void ObjectThorn::Awake() {
    if (thorns.empty() && m_amount > 0)
        SpawnThorn();
}

void ObjectThorn::Start() {
    for (auto& t : thorns)
        if (GameObject* g = t.Get())
            if (auto* deal = g->GetComponent<STObjectDealDamage>())
                deal->UpdateDamage(m_damage);
}

void ObjectThorn::RemoveAllThorn() {
    thorns.clear();
    // Gathers the children first and destroys them afterwards, so that nothing is destroyed while
    // the child list is being walked.
    std::vector<GameObject*> extra;
    for (GameObject* c : gameObject().children())
        if (c != m_thorn.Get())
            extra.push_back(c);
    for (GameObject* g : extra)
        Destroy(g);
}

void ObjectThorn::SpawnThorn() {
    RemoveAllThorn();
    // Clearing has already happened here, so without a template the row ends up empty.
    const GameObject* source = m_thorn.Get();
    if (!source)
        return;
    for (int i = 0; i < m_amount; ++i) {
        InstantiateOptions options;
        options.parent = &gameObject();
        GameObject* g = Instantiate(*source, options);
        // The index is the local x position: an m_amount of 3 puts thorns at 0, 1 and 2.
        g->transform().SetLocalPosition({float(i), 0, 0});
        // The template may be kept switched off, so the copy is switched on explicitly.
        g->SetActive(true);
        thorns.emplace_back(g);
    }
}

void ObjectThornChild::VisitFields(FieldVisitor& v) {
    STObjectInteractive::VisitFields(v);
    v.Field("m_collider", m_collider);
}

void ObjectThornChild::Dead() {
    STObjectInteractive::Dead();
    if (Collider2D* c = m_collider.Get())
        c->SetEnabled(false);
}

void ObjectThornChild::OnDeadFinish() {
    STObjectInteractive::OnDeadFinish();
    LevelObjects::Loop(skeleton.Get(), "idle2");
}
