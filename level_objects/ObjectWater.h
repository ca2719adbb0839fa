#pragma once
// Water: the hero floats up to its surface, keeps control for a second, then loses a heart every second
// with an air bubble around him; once the hearts are gone he drowns (his hit points end, so the revival
// takes over). Leaving the water gives back his mass, gravity and controls. Crates float heavily.
#include <string>

#include "level_objects/ObjectLava.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/BuoyancyEffector2D.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

class ObjectWater : public platform::Component {
public:
    platform::Vec2 m_size{6, 2};
    platform::Ref<platform::Transform> m_renderer;
    platform::Ref<platform::BoxCollider2D> m_boxCollider;
    platform::Ref<platform::BuoyancyEffector2D> m_buoyancyEffector;
    std::string m_soundFall;
    platform::AssetRef m_splash;
    platform::Ref<platform::GameObject> m_bubble;

    const HeldHero& held() const { return m_player; }

    // Sizes the trigger box, the floating region's surface and the picture from m_size.
    void AdjustComponentSizes();
    // A splash under the water at `position`, gone after a second.
    void PlaySplash(platform::Vec3 position);

    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Routine IPlayerDead();
    platform::Routine IUpdateBubble();
    void ShowBubble(bool show);
    HeldHero m_player;
};
