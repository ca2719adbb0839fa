#pragma once
// A row of damage pieces laid out from an anchor; a piece strikes every 0.04 s moving away from the anchor,
// each dangerous for 0.02 s. The whole trail goes 3 s after Init.
#include <memory>

#include "level/DamageDealerInfo.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class STObjectDealDamageTrail : public platform::Component {
public:
    static constexpr float STRIKE_SECONDS = 0.02f;
    static constexpr float LIFE_SECONDS = 3;
    static constexpr float SOUND_DISTANCE = 10;

    platform::Ref<platform::Transform> m_right; // the anchor the pieces are laid out under
    platform::AssetRef m_effect;                // one piece: an STObjectDealDamageTrailChild and a collider
    float m_effectDistance = 1;                 // metres between pieces
    platform::AssetRef m_audioExplode;

    // `direction` 1 lays the pieces out to the right of the anchor, -1 to the left.
    void Init(platform::LayerMask enemyContactFilter,
              const std::shared_ptr<DamageDealerInfo>& damageDealerInfor, int maxQuantity, int direction);

    void VisitFields(platform::FieldVisitor& v) override;

private:
    int m_childCount = 0;
    platform::LayerMask m_enemyContactFilter;
    std::shared_ptr<DamageDealerInfo> m_damageDealerInfor;
    int m_direction = 1;
    platform::Routine ISpreadOut();
};
