#pragma once
// The axe's shock trail: eight hit boxes one unit apart light up one after another along the ground, each
// able to hit for 0.02 s; the trail stays where it was sent and is gone 3 s later.
#include <memory>
#include <string>

#include "level/DamageDealerInfo.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class BattleAxeTrail : public platform::Component {
public:
    static constexpr int BOX_COUNT = 8;
    static constexpr float BOX_HIT_TIME = 0.02f; // seconds a box's collider is on, then off
    static constexpr float LIFETIME = 3;         // seconds
    static constexpr float HEARING_DISTANCE = 10;

    platform::Ref<platform::Transform> m_right; // the boxes are placed under it
    platform::AssetRef m_effect;                // one hit box
    float m_effectDistance = 1;                 // units between boxes
    std::string m_audioExplode;
    std::shared_ptr<DamageDealerInfo> m_damageDealerInfor;
    int m_direction = 1;

    void Init(const std::shared_ptr<DamageDealerInfo>& record, int direction);
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Routine ISpreadOut();
};
