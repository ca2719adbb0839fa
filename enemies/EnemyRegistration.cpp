#include "enemies/EnemyRegistration.h"

#include "enemies/STEnemyBullet.h"
#include "enemies/STMonsterWalker.h"
#include "enemies/STObjectInteractive.h"
#include "enemies/STObjectMonster.h"
#include "platform/template/ComponentRegistry.h"

void RegisterEnemyComponents() {
    using platform::ComponentRegistry;
    ComponentRegistry::Add<STObjectInteractive>("STObjectInteractive");
    ComponentRegistry::Add<STObjectMonster, STObjectInteractive>("STObjectMonster");
    ComponentRegistry::Add<STMonsterWalker, STObjectMonster>("STMonsterWalker");
    ComponentRegistry::Add<STMonsterActiveRange>("STMonsterActiveRange");
    ComponentRegistry::Add<STMonsterBody>("STMonsterBody");
    ComponentRegistry::Add<STEnemyBullet>("STEnemyBullet");
}
