#include "hero/HeroRegistration.h"

#include "hero/MagnetEffect.h"
#include "hero/PassiveSkillManager.h"
#include "hero/STGameController.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STObjectDealDamageOverTime.h"
#include "hero/STPlayerController.h"
#include "hero/STPlayerStats.h"
#include "hero/STPlayerView.h"
#include "hero/Weapon.h"
#include "platform/template/ComponentRegistry.h"

void RegisterHeroComponents() {
    using platform::ComponentRegistry;
    ComponentRegistry::Add<STPlayerController>("STPlayerController");
    ComponentRegistry::Add<STPlayerStats>("STPlayerStats");
    ComponentRegistry::Add<STPlayerView>("STPlayerView");
    ComponentRegistry::Add<PassiveSkillManager>("PassiveSkillManager");
    ComponentRegistry::Add<MagnetEffect>("MagnetEffect");
    ComponentRegistry::Add<STObjectDealDamage>("STObjectDealDamage");
    ComponentRegistry::Add<STObjectDealDamageOverTime>("STObjectDealDamageOverTime");
    ComponentRegistry::Add<Weapon>("Weapon");
    STGameController::InstallHooks();
}
