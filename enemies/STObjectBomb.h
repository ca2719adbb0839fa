#pragma once
// A one-shot explosion: it hurts the hero once and sends "OnHit" to everything else it overlaps (monsters,
// bosses, breakable objects), then goes.
#include <memory>

#include "level/DamageDealerInfo.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Collider2D;
}

class STObjectBomb : public platform::Component {
public:
    static constexpr float REMOVE_SECONDS = 0.2f;

    platform::AssetRef m_effectExplosion;
    platform::LayerMask m_contactLayers; // what the blast reaches; empty reaches every layer
    bool m_contactTriggers = true;       // the blast reaches triggers too

    void Init(int damage, int scale);
    float GetSize() const;
    void SetSize(float radius);

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

    std::shared_ptr<DamageDealerInfo> m_damageDealerInfor; // the bomb as attacker; damage set by Init

private:
    platform::Ref<platform::Collider2D> m_impactCollider;
    void HitTargets();
};
