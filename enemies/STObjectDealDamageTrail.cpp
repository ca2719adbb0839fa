/*
 * Lays out a one-sided row of damage pieces and strikes them one after another on a clock. Init
 * gives the pieces their damage, starts the coroutine and sets the object's end; the coroutine
 * then takes the pieces as the anchor's children, in child order. Contact with the hero is handled
 * by STObjectDealDamageTrailChild.
 */
#include "enemies/STObjectDealDamageTrail.h"

#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "enemies/STObjectDealDamageTrailChild.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

using namespace platform;

void STObjectDealDamageTrail::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_right", m_right);
    v.Field("m_effect", m_effect);
    v.Field("m_effectDistance", m_effectDistance);
    v.Field("m_audioExplode", m_audioExplode);
}

void STObjectDealDamageTrail::Init(LayerMask enemyContactFilter,
                                   const std::shared_ptr<DamageDealerInfo>& info, int maxQuantity,
                                   int direction) {
    m_enemyContactFilter = enemyContactFilter;
    m_damageDealerInfor = info;
    m_direction = direction;
    m_childCount = maxQuantity;
    if (Transform* anchor = m_right.Get()) {
        for (int i = 1; i <= maxQuantity; ++i) {
            GameObject* piece =
                EnemySpawn::At(m_effect, &anchor->gameObject(), anchor->position(), std::nullopt, false);
            if (!piece)
                continue;
            // Direction carries the sign: spacing 1, direction -1 and three pieces give x = -1, -2
            // and -3.
            piece->transform().SetLocalPosition(Vec3(m_effectDistance * float(direction * i), 0, 0));
            if (auto* child = piece->GetComponent<STObjectDealDamageTrailChild>())
                child->Init(info ? info->damage : 0);
        }
    }
    StartCoroutine(ISpreadOut());
    // The life also caps the row: strikes 0.04 s apart leave time for about 75 pieces.
    Destroy(&gameObject(), LIFE_SECONDS);
}

// The strikes keep to a schedule of game time from the start, so frame rounding never stretches the row.
Routine STObjectDealDamageTrail::ISpreadOut() {
    const double t0 = Time::time();
    const Transform* anchor = m_right.Get();
    const size_t count = anchor ? anchor->gameObject().childCount() : 0;
    for (size_t i = 0; i < count; ++i) {
        const double strikeAt = t0 + 2 * STRIKE_SECONDS * double(i);
        // The small tolerance accepts a frame whose time falls short of the mark by rounding
        // alone. The piece at i = 3 strikes at t0 + 0.12 and goes off at t0 + 0.14.
        co_await Until([strikeAt] { return Time::time() >= strikeAt - 1e-6; });
        // The anchor may have gone during the wait, so it is read again before use.
        anchor = m_right.Get();
        GameObject* piece = anchor ? anchor->gameObject().child(i) : nullptr;
        if (!piece)
            co_return;
        Ref<Collider2D> collider(piece->GetComponent<Collider2D>());
        piece->SetActive(true);
        if (!m_audioExplode.empty())
            SoundManager::PlaySound3D(m_audioExplode.address, SOUND_DISTANCE, false,
                                      piece->transform().position().xy());
        if (Collider2D* c = collider.Get())
            c->SetEnabled(true);
        const double safeAt = strikeAt + STRIKE_SECONDS;
        co_await Until([safeAt] { return Time::time() >= safeAt - 1e-6; });
        if (Collider2D* c = collider.Get())
            c->SetEnabled(false);
    }
}
