/*
 * Lays out damage pieces in mirrored pairs on two arms, then strikes them pair by pair from the
 * inside out. Init spawns the pieces and then starts the coroutine, which finds them again as
 * children of the arms, so child order is strike order. A strike switches the pair's colliders on
 * for one wait and off for the next.
 */
#include "enemies/STObjectBulletWave.h"

#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "level/GameController.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Scene.h"

using namespace platform;

void STObjectBulletWave::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_left", m_left);
    v.Field("m_right", m_right);
    v.Field("m_effect", m_effect);
    v.Field("m_effectDistance", m_effectDistance);
    v.Field("m_audioExplode", m_audioExplode);
}

void STObjectBulletWave::Init(int maxChild) {
    m_childCount = maxChild;
    if (maxChild >= 2) {
        // An odd count loses its last piece: maxChild 5 gives i = 1 and 2, so with a spacing of 1
        // the pieces stand at -1, 1, -2 and 2.
        for (int i = 1; i <= maxChild / 2; ++i) {
            const std::pair<Transform*, float> arms[] = {{m_left.Get(), -1.f}, {m_right.Get(), 1.f}};
            for (auto [arm, side] : arms) {
                if (!arm)
                    continue;
                GameObject* piece =
                    EnemySpawn::At(m_effect, &arm->gameObject(), arm->position(), std::nullopt, false);
                if (piece)
                    piece->transform().SetLocalPosition(Vec3(side * float(i) * m_effectDistance, 0, 0));
            }
        }
    }
    StartCoroutine(ISpreadOut());
}

Routine STObjectBulletWave::ISpreadOut() {
    const Transform* left = m_left.Get();
    // The left arm's children set the number of strikes; a piece missing on the right leaves that
    // strike one-sided.
    const size_t count = left ? left->gameObject().childCount() : 0;
    for (size_t i = 0; i < count; ++i) {
        Collider2D* colliders[2] = {};
        int n = 0;
        for (const Transform* arm : {m_left.Get(), m_right.Get()}) {
            GameObject* piece = arm ? arm->gameObject().child(i) : nullptr;
            if (!piece)
                continue;
            piece->SetActive(true);
            if (!m_audioExplode.empty())
                SoundManager::PlaySound3D(m_audioExplode.address, SOUND_DISTANCE, false,
                                          piece->transform().position().xy());
            colliders[n++] = piece->GetComponent<Collider2D>();
        }
        GameController::ShakeCameraWeak();
        // Refs are held over the waits because a piece can be destroyed meanwhile; Get then gives
        // null and it is skipped.
        Ref<Collider2D> a(colliders[0]), b(colliders[1]);
        for (Collider2D* c : {a.Get(), b.Get()})
            if (c)
                c->SetEnabled(true);
        co_await Seconds(STRIKE_SECONDS);
        for (Collider2D* c : {a.Get(), b.Get()})
            if (c)
                c->SetEnabled(false);
        co_await Seconds(STRIKE_SECONDS);
    }
}
