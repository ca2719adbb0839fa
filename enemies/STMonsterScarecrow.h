#pragma once
// A boss's summoned minion: a monster whose every hit also strikes its boss, capped at the minion's own hit
// points before the hit.
#include "enemies/STObjectMonster.h"

namespace platform {
class Collider2D;
}

class STMonsterScarecrow : public STObjectMonster {
public:
    platform::AssetRef m_audioDead;
    platform::Ref<platform::Collider2D> m_collider;
    platform::Ref<STObjectInteractive> Boss; // set by the boss that summons it

    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Dead() override;
    void OnDeadFinish() override;
    void VisitFields(platform::FieldVisitor& v) override;
};
