/*
 * Builds a row of hit boxes and fires them in sequence. Init creates them switched off under
 * m_right and gives each its damage, then ISpreadOut walks the children of m_right and opens each
 * collider for a moment. Init has to be called on a spawned trail, since it starts both the
 * sequence and the removal timer.
 */
#include "hero/BattleAxeTrail.h"

#include "core/SoundManager.h"
#include "hero/BattleAxeTrailChild.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"

using namespace platform;

void BattleAxeTrail::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_right", m_right);
    v.Field("m_effect", m_effect);
    v.Field("m_effectDistance", m_effectDistance);
    v.Field("m_audioExplode", m_audioExplode);
}

void BattleAxeTrail::Init(const std::shared_ptr<DamageDealerInfo>& record, int direction) {
    m_damageDealerInfor = record;
    m_direction = direction;
    Transform* right = m_right.Get();
    const GameObject* source = Templates::Get(m_effect.address);
    if (right && source && record) {
        for (int i = 1; i <= BOX_COUNT; ++i) {
            InstantiateOptions options;
            options.parent = &right->gameObject();
            // Created inactive, so a box shows and hits nothing until its turn in ISpreadOut.
            options.active = false;
            GameObject* box = Instantiate(*source, options);
            if (!box)
                continue;
            // With a distance of 1 and direction -1 the boxes stand at local x = -1, -2 and so on
            // to -8.
            box->transform().SetLocalPosition(Vec3(m_effectDistance * float(direction * i), 0, 0));
            if (BattleAxeTrailChild* child = box->GetComponent<BattleAxeTrailChild>())
                child->Init(record->damage);
        }
        StartCoroutine(ISpreadOut());
    }
    // Outside the condition, so a trail that could not build its boxes is removed too. Eight boxes
    // take about 8 * 0.04 = 0.32 s, well within the lifetime.
    Destroy(&gameObject(), LIFETIME);
}

Routine BattleAxeTrail::ISpreadOut() {
    Transform* right = m_right.Get();
    if (!right)
        co_return;
    // Held as references and looked up again after each wait, because a box may be destroyed while
    // the routine sleeps.
    std::vector<Ref<GameObject>> boxes;
    for (GameObject* child : right->gameObject().children())
        boxes.emplace_back(child);
    for (const Ref<GameObject>& ref : boxes) {
        GameObject* box = ref.Get();
        if (!box)
            continue;
        box->SetActive(true);
        const Vec3 p = box->transform().position();
        if (!m_audioExplode.empty())
            SoundManager::PlaySound3D(m_audioExplode, HEARING_DISTANCE, false, Vec2(p.x, p.y));
        Ref<Collider2D> collider = box->GetComponent<Collider2D>();
        if (Collider2D* c = collider.Get())
            c->SetEnabled(true);
        co_await Seconds(BOX_HIT_TIME);
        if (Collider2D* c = collider.Get())
            c->SetEnabled(false);
        co_await Seconds(BOX_HIT_TIME);
    }
}
