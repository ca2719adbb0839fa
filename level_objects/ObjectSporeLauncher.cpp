/*
 * Fires spores at a steady interval while the hero is near, with a short squash of the launcher on
 * each shot. Update measures the distance and runs the timer, and Fire creates the spore, hands it
 * the shot point and launcher transforms, and starts the squash. Fire can also be called directly
 * and leaves the timer as it was.
 */
#include "level_objects/ObjectSporeLauncher.h"

#include <cmath>

#include "hero/STPlayerController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "level_objects/ObjectBullets.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/template/Templates.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

namespace {
constexpr float SQUASH_SECONDS = 0.12f; // the cap squashes and springs back as it fires
}

void ObjectSporeLauncher::VisitFields(FieldVisitor& v) {
    v.Field("m_spore", m_spore);
    v.Field("m_shotPoint", m_shotPoint);
    v.Field("m_interval", m_interval);
    v.Field("m_range", m_range);
    v.Field("m_audioShoot", m_audioShoot);
}

void ObjectSporeLauncher::Awake() {
    // Taken once, before any squash, so that later shots do not build on a scale caught halfway.
    m_baseScale = transform().localScale();
}

void ObjectSporeLauncher::Update(float dt) {
    const STPlayerController* hero = LevelObjects::FindHero();
    if (!hero || std::abs(hero->transform().position().x - transform().position().x) > m_range) {
        // Leaving the range discards the time built up, so a returning hero has a full interval
        // before the next shot.
        m_timer = 0;
        return;
    }
    m_timer += dt;
    if (m_timer < m_interval)
        return;
    m_timer = 0;
    Fire();
}

GameObject* ObjectSporeLauncher::Fire() {
    const GameObject* source = Templates::Get(m_spore.address);
    GameObject* shotPoint = m_shotPoint.Get();
    if (!source || !shotPoint)
        return nullptr;
    InstantiateOptions options;
    // The spore becomes a sibling of the launcher, so the squash does not distort it.
    options.parent = gameObject().parent();
    options.worldPosition = shotPoint->transform().position();
    GameObject* spore = Instantiate(*source, options);
    if (!spore)
        return nullptr;
    spore->SetActive(true);
    if (auto* bullet = spore->GetComponent<ObjectBulletMushroom>())
        bullet->Init(shotPoint->transform(), transform());
    ++m_fired;
    LevelObjects::Sound3D(m_audioShoot, transform().position(), 10);
    const Vec3 base = m_baseScale;
    // Ends a squash still running from an earlier shot, so two tweens do not fight over the scale.
    TransformTweens::Kill(transform());
    // A base scale of 1 by 1 goes to 1.15 by 0.8, then back, 0.24 seconds in all.
    TransformTweens::Scale(transform(), Vec3(base.x * 1.15f, base.y * 0.8f, base.z), SQUASH_SECONDS)
        .OnComplete([self = Ref<ObjectSporeLauncher>(this), base] {
            if (ObjectSporeLauncher* l = self.Get())
                TransformTweens::Scale(l->transform(), base, SQUASH_SECONDS);
        });
    return spore;
}
