/*
 * Binds the hero's component classes to string keys in the component registry, then connects the
 * hit-point hub to the level rules. It has to run before anything looks these classes up by key or
 * relies on those hooks.
 */
#include "hero/HeroRegistration.h"

#include "hero/Arrow.h"
#include "hero/BattleAxe.h"
#include "hero/BattleAxeTrail.h"
#include "hero/BattleAxeTrailChild.h"
#include "hero/Bow.h"
#include "hero/DanteSword.h"
#include "hero/MagnetEffect.h"
#include "hero/NormalSword.h"
#include "hero/PassiveSkillManager.h"
#include "hero/STGameController.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STObjectDealDamageOverTime.h"
#include "hero/STPlayerController.h"
#include "hero/STPlayerStats.h"
#include "hero/STPlayerView.h"
#include "hero/Weapon.h"
#include "hero/WeaponChaos.h"
#include "hero/WeaponRack.h"
#include "hero/Wind.h"
#include "hero/WindySword.h"
#include "platform/template/ComponentRegistry.h"

void RegisterHeroComponents() {
    using platform::ComponentRegistry;
    // The keys are independent of the C++ names: renaming a class leaves its key alone, while
    // changing a key breaks data that still uses the old one.
    ComponentRegistry::Add<STPlayerController>("STPlayerController");
    ComponentRegistry::Add<STPlayerStats>("STPlayerStats");
    ComponentRegistry::Add<STPlayerView>("STPlayerView");
    ComponentRegistry::Add<PassiveSkillManager>("PassiveSkillManager");
    ComponentRegistry::Add<MagnetEffect>("MagnetEffect");
    ComponentRegistry::Add<STObjectDealDamage>("STObjectDealDamage");
    ComponentRegistry::Add<STObjectDealDamageOverTime>("STObjectDealDamageOverTime");
    ComponentRegistry::Add<Weapon>("Weapon");
    ComponentRegistry::Add<NormalSword, Weapon>("NormalSword");
    ComponentRegistry::Add<WeaponChaos, Weapon>("WeaponChaos");
    // The second template argument is the direct base, so this one names WeaponChaos and not
    // Weapon.
    ComponentRegistry::Add<DanteSword, WeaponChaos>("DanteSword");
    ComponentRegistry::Add<WindySword, Weapon>("WindySword");
    ComponentRegistry::Add<BattleAxe, Weapon>("BattleAxe");
    ComponentRegistry::Add<Bow, Weapon>("Bow");
    ComponentRegistry::Add<Wind>("Wind");
    ComponentRegistry::Add<BattleAxeTrail>("BattleAxeTrail");
    ComponentRegistry::Add<BattleAxeTrailChild>("BattleAxeTrailChild");
    ComponentRegistry::Add<Arrow>("Arrow");
    ComponentRegistry::Add<WeaponRack>("WeaponRack");
    // Each hook is set by plain assignment to a function that forwards to STGameController, so a
    // repeated call just replaces it.
    STGameController::InstallHooks();
}
