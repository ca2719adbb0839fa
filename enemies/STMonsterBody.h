#pragma once
// A hit box on a monster's child: passes every hit it receives on to the monster.
#include <memory>

#include "level/DamageDealerInfo.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

class STMonsterBody : public platform::Component {
public:
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor);
    static void Reflect(platform::TypeBuilder<STMonsterBody>& t);
};
