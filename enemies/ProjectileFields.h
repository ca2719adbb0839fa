#pragma once
// The designer fields the enemy projectiles share: the burst, the removal timer, what the projectile flies
// through and how its visual turns.
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"

struct ProjectileFields {
    platform::AssetRef m_fxExplosion; // burst effect
    bool m_autoDestroy = false;       // removed m_timeDestroy seconds after Init
    float m_timeDestroy = 10;
    bool m_fromMonster = false; // objects tagged "monster" do not stop it
    bool m_noNeedInit = false;  // it bursts on contact even before Init
    bool m_canRotate = false;   // it turns while flying
    float m_rotateSpeed = 0;    // spin of the visual in degrees per frame; 0 or less faces the velocity
    platform::Ref<platform::Transform> m_bulletUI; // the visual child, hidden at the burst
    platform::AssetRef m_audioExplode;             // burst sound

    void VisitProjectileFields(platform::FieldVisitor& v) {
        v.Field("m_fxExplosion", m_fxExplosion);
        v.Field("m_autoDestroy", m_autoDestroy);
        v.Field("m_timeDestroy", m_timeDestroy);
        v.Field("m_fromMonster", m_fromMonster);
        v.Field("m_noNeedInit", m_noNeedInit);
        v.Field("m_canRotate", m_canRotate);
        v.Field("m_rotateSpeed", m_rotateSpeed);
        v.Field("m_bulletUI", m_bulletUI);
        v.Field("m_audioExplode", m_audioExplode);
    }
};
