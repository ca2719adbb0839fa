/*
 * Makes the boss components known to the registry by name, each boss under its shared base, and
 * installs the hook through which the boss bar finds bosses. It has to run before anything creates
 * these components by name or calls the hook.
 */
#include "bosses/BossRegistration.h"

#include "bosses/STBossBoneLord.h"
#include "bosses/STBossGiantGolem.h"
#include "bosses/STBossGiantGolemHand.h"
#include "bosses/STBossGoldhorn.h"
#include "bosses/STBossJungleGuardian.h"
#include "bosses/STBossKratos.h"
#include "bosses/STBossScarecrow.h"
#include "bosses/STBossSoulKeeper.h"
#include "bosses/STBossStick.h"
#include "bosses/STObjectBoss.h"
#include "level/LevelPlayHooks.h"
#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"

using namespace platform;

void RegisterBossComponents() {
    // The second type argument is the base class; BossVisibleRange and the golem's hand are
    // registered without one.
    ComponentRegistry::Add<STObjectBoss, STObjectInteractive>("STObjectBoss");
    ComponentRegistry::Add<BossVisibleRange>("BossVisibleRange");
    ComponentRegistry::Add<STBossGoldhorn, STObjectBoss>("STBossGoldhorn");
    ComponentRegistry::Add<STBossScarecrow, STObjectBoss>("STBossScarecrow");
    ComponentRegistry::Add<STBossBoneLord, STObjectBoss>("STBossBoneLord");
    ComponentRegistry::Add<STBossGiantGolem, STObjectBoss>("STBossGiantGolem");
    ComponentRegistry::Add<STBossGiantGolemHand>("STBossGiantGolemHand");
    ComponentRegistry::Add<STBossJungleGuardian, STObjectBoss>("STBossJungleGuardian");
    ComponentRegistry::Add<STBossKratos, STObjectBoss>("STBossKratos");
    ComponentRegistry::Add<STBossSoulKeeper, STObjectBoss>("STBossSoulKeeper");
    ComponentRegistry::Add<STBossStick, STObjectBoss>("STBossStick");
    // The boss bar sums the bosses of the level it finds when its HUD is set up.
    BossHooks::findBosses = [] {
        std::vector<BossHealth> list;
        for (STObjectBoss* b : Scene::Get().FindObjectsOfType<STObjectBoss>()) {
            // The readers hold a handle and ask the boss at each call, so the bar gets current
            // health. Once the boss is destroyed both return 0 instead of touching a dead object.
            Ref<STObjectBoss> boss(b);
            list.push_back({Ref<Component>(b), [boss] { return boss ? boss->maxHP : 0.f; },
                            [boss] { return boss ? boss->currentHP() : 0.f; }});
        }
        return list;
    };
}
