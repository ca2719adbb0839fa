#pragma once
// A door the hero breaks with his hits: at death its pieces scatter away from the last attacker and the
// door is gone once its dead animation ends.
#include <memory>

#include "enemies/STObjectInteractive.h"
#include "platform/physics/BoxCollider2D.h"

class ObjectBreakableDoor : public STObjectInteractive {
public:
    platform::AssetRef m_effectBroken;
    platform::Ref<platform::Transform> m_effectSpawnPos;

    // The scale the broken pieces take: scattered to the right when the attacker stood on the left.
    platform::Vec3 BrokenScale() const;

    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& info) override;
    void Dead() override;
    void OnDeadFinish() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    std::shared_ptr<DamageDealerInfo> m_damageDealer;
    platform::Ref<platform::BoxCollider2D> m_collider;
};
