#pragma once
// A mushroom that lobs the older spore (ObjectBulletMushroom) at the hero: while the hero is within its
// range it fires one every interval from its shot point, which also sets the side it throws to and how far
// (a shot point higher than a metre above the mushroom throws far).
#include <string>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class ObjectSporeLauncher : public platform::Component {
public:
    platform::AssetRef m_spore;                      // the spore template
    platform::Ref<platform::GameObject> m_shotPoint; // where spores leave; a child of the mushroom
    float m_interval = 3;                            // seconds between shots while the hero is in range
    float m_range = 12;                              // metres, measured along x to the hero
    std::string m_audioShoot = "monster-shoot";

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void Update(float dt) override;

    // Lobs one spore now; answers it (null without a template or a shot point).
    platform::GameObject* Fire();
    int fired() const { return m_fired; }

private:
    platform::Vec3 m_baseScale{1, 1, 1};
    float m_timer = 0;
    int m_fired = 0;
};
