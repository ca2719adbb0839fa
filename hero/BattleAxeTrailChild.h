#pragma once
// One hit box of the axe's shock trail: it hits every hittable object that is inside it while its collider
// is on.
#include <memory>

#include "level/DamageDealerInfo.h"
#include "platform/scene/Component.h"

class BattleAxeTrailChild : public platform::Component {
public:
    std::shared_ptr<DamageDealerInfo> m_damageDealerInfo;
    bool m_ready = false;

    void Init(int damage);
    void OnTriggerEnter2D(platform::Collider2D& other) override;
};
