#pragma once
// One piece of a damage trail: hurts the hero who touches it while its collider is on.
#include <memory>

#include "level/DamageDealerInfo.h"
#include "platform/scene/Component.h"

class STObjectDealDamageTrailChild : public platform::Component {
public:
    void Init(int damage);
    bool ready() const { return m_ready; }
    const std::shared_ptr<DamageDealerInfo>& record() const { return m_damageDealerInfo; }

    void OnTriggerEnter2D(platform::Collider2D& other) override;

private:
    std::shared_ptr<DamageDealerInfo> m_damageDealerInfo;
    bool m_ready = false;
};
