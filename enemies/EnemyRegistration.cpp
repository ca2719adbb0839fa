/*
 * Makes the enemy components known by name and decides which physics layers may touch.
 * RegisterEnemyComponents binds a data name to a C++ type, with its base type where one is given,
 * and ends by calling SetUpEnemyLayers. That names two layers and edits the collision settings
 * through OnlyMeets and through single pairs. The other layers are looked up by name, so they must
 * have been named before registration runs.
 */
#include "enemies/EnemyRegistration.h"

#include "enemies/BodyBoundingBox.h"
#include "enemies/MonsterParts.h"
#include "enemies/ObjectBase.h"
#include "enemies/ObjectMonsterFire.h"
#include "enemies/STEnemyBullet.h"
#include "enemies/STEnemyBulletAttackable.h"
#include "enemies/STEnemyPhysicBoulder.h"
#include "enemies/STMonsterActiveRange.h"
#include "enemies/STMonsterAirborne.h"
#include "enemies/STMonsterBody.h"
#include "enemies/STMonsterBoneFly.h"
#include "enemies/STMonsterBonePig.h"
#include "enemies/STMonsterBoulderTrail.h"
#include "enemies/STMonsterCharger.h"
#include "enemies/STMonsterDarkBat.h"
#include "enemies/STMonsterDirtSlime.h"
#include "enemies/STMonsterFlameDragon.h"
#include "enemies/STMonsterFlameGoby.h"
#include "enemies/STMonsterFlameGolem.h"
#include "enemies/STMonsterFlameSkull.h"
#include "enemies/STMonsterForestWorm.h"
#include "enemies/STMonsterGroundBoom.h"
#include "enemies/STMonsterKagoru.h"
#include "enemies/STMonsterLoot.h"
#include "enemies/STMonsterLunger.h"
#include "enemies/STMonsterPipo.h"
#include "enemies/STMonsterPlinky.h"
#include "enemies/STMonsterRockBaldur.h"
#include "enemies/STMonsterRockWorm.h"
#include "enemies/STMonsterScarecrow.h"
#include "enemies/STMonsterScorpion.h"
#include "enemies/STMonsterScout.h"
#include "enemies/STMonsterSkeleton.h"
#include "enemies/STMonsterSoulScarecrow.h"
#include "enemies/STMonsterSporespike.h"
#include "enemies/STMonsterStaffens.h"
#include "enemies/STMonsterStonewardenMole.h"
#include "enemies/STMonsterThornspike.h"
#include "enemies/STMonsterTurret.h"
#include "enemies/STMonsterUndeadWanderer.h"
#include "enemies/STMonsterWalker.h"
#include "enemies/STObjectAutoDestroyBullet.h"
#include "enemies/STObjectBomb.h"
#include "enemies/STObjectBulletWave.h"
#include "enemies/STObjectDealDamageTrail.h"
#include "enemies/STObjectDealDamageTrailChild.h"
#include "enemies/STObjectInteractive.h"
#include "enemies/STObjectMagicLine.h"
#include "enemies/STObjectMonster.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/Layers.h"
#include "platform/template/ComponentRegistry.h"

using namespace platform;

namespace {
// Two layers of the enemies' own: the monsters' sensors (range areas and damage bodies), which meet only the
// hero, so arrows and bullets pass through them; and dropped loot, which rests on the level's floors only.
constexpr int MONSTER_SENSOR_LAYER = 18;
// Both numbers must lie within 0 to 31, the range OnlyMeets walks, and belong to no other layer,
// because its first loop wipes every contact the layer has.
constexpr int LOOT_LAYER = 19;

// Switches off the layer's contact with all 32 layers, its own included, then switches the listed
// ones back on; in the reverse order the list would be wiped again. A negative index is skipped,
// so a layer name that was not found does no harm here.
void OnlyMeets(int layer, std::initializer_list<int> others) {
    for (int i = 0; i < 32; ++i)
        Physics2D::SetLayerCollision(layer, i, false);
    for (int other : others)
        if (other >= 0)
            Physics2D::SetLayerCollision(layer, other, true);
}

void SetUpEnemyLayers() {
    Layers::SetName(MONSTER_SENSOR_LAYER, "monster-sensor");
    Layers::SetName(LOOT_LAYER, "loot");
    const int player = Layers::IndexOf("player");
    const int monster = Layers::IndexOf("monster");
    // The sensor layer is not in its own list, so the range areas and damage bodies of two
    // monsters never set each other off.
    OnlyMeets(MONSTER_SENSOR_LAYER, {player});
    // Loot is missing from its own list too, so drops that land together overlap instead of
    // pushing each other apart.
    OnlyMeets(LOOT_LAYER, {Layers::IndexOf("Default"), Layers::IndexOf("ground"), Layers::IndexOf("wall"),
                           Layers::IndexOf("one-way")});
    // The hero passes through monsters (their bodies hurt him instead) and monsters through each other.
    Physics2D::SetLayerCollision(monster, player, false);
    // Several monsters can therefore share one spot, and none blocks another's path.
    Physics2D::SetLayerCollision(monster, monster, false);
    // Bullets burst on floors, walls, the hero and other triggers, not on pickups.
    Physics2D::SetLayerCollision(Layers::IndexOf("bullet"), Layers::IndexOf("item"), false);
    // Nor on each other: a volley leaves from one point.
    Physics2D::SetLayerCollision(Layers::IndexOf("bullet"), Layers::IndexOf("bullet"), false);
}
} // namespace

// The string is the name used in data, so it must stay the same even if the C++ class is renamed.
// The second type, where present, is the base class. A base always stands above the types built on
// it, as in STObjectInteractive, STObjectMonster, STMonsterWalker, STMonsterSkeleton; keep that
// order when adding entries.
void RegisterEnemyComponents() {
    ComponentRegistry::Add<STObjectInteractive>("STObjectInteractive");
    ComponentRegistry::Add<STObjectMonster, STObjectInteractive>("STObjectMonster");
    ComponentRegistry::Add<STMonsterWalker, STObjectMonster>("STMonsterWalker");
    ComponentRegistry::Add<STMonsterSkeleton, STMonsterWalker>("STMonsterSkeleton");
    ComponentRegistry::Add<STMonsterStaffens, STMonsterWalker>("STMonsterStaffens");
    ComponentRegistry::Add<STMonsterActiveRange>("STMonsterActiveRange");
    ComponentRegistry::Add<STMonsterBody>("STMonsterBody");
    ComponentRegistry::Add<STEnemyBullet>("STEnemyBullet");
    ComponentRegistry::Add<STMonsterLoot>("STMonsterLoot");
    // Tied straight to STObjectInteractive, so it can be hit without counting as a monster.
    ComponentRegistry::Add<STEnemyBulletAttackable, STObjectInteractive>("STEnemyBulletAttackable");
    ComponentRegistry::Add<STObjectBulletWave>("STObjectBulletWave");
    ComponentRegistry::Add<STEnemyPhysicBoulder>("STEnemyPhysicBoulder");
    ComponentRegistry::Add<STMonsterBoulderTrail>("STMonsterBoulderTrail");
    ComponentRegistry::Add<STObjectAutoDestroyBullet>("STObjectAutoDestroyBullet");
    ComponentRegistry::Add<STObjectBomb>("STObjectBomb");
    // This and the next three derive directly from Component, so no base is named for them.
    // STMonsterScarecrow, after them, is a monster and names STObjectMonster.
    ComponentRegistry::Add<STObjectDealDamageTrail>("STObjectDealDamageTrail");
    ComponentRegistry::Add<STObjectDealDamageTrailChild>("STObjectDealDamageTrailChild");
    ComponentRegistry::Add<STObjectMagicLine>("STObjectMagicLine");
    ComponentRegistry::Add<BodyBoundingBox>("BodyBoundingBox");
    ComponentRegistry::Add<STMonsterScarecrow, STObjectMonster>("STMonsterScarecrow");
    ComponentRegistry::Add<STMonsterUndeadWanderer, STMonsterWalker>("STMonsterUndeadWanderer");
    // The base given is the nearest one, not the root: STMonsterSporespike names
    // STMonsterUndeadWanderer, which in turn names STMonsterWalker.
    ComponentRegistry::Add<STMonsterSporespike, STMonsterUndeadWanderer>("STMonsterSporespike");
    ComponentRegistry::Add<STMonsterCharger, STMonsterWalker>("STMonsterCharger");
    ComponentRegistry::Add<STMonsterBonePig, STMonsterCharger>("STMonsterBonePig");
    ComponentRegistry::Add<STMonsterRockBaldur, STMonsterCharger>("STMonsterRockBaldur");
    // Both STMonsterThornspike and STMonsterScorpion build on this entry, so it has to stay above
    // them.
    ComponentRegistry::Add<STMonsterLunger, STMonsterWalker>("STMonsterLunger");
    ComponentRegistry::Add<STMonsterThornspike, STMonsterLunger>("STMonsterThornspike");
    ComponentRegistry::Add<STMonsterPipo, STMonsterWalker>("STMonsterPipo");
    ComponentRegistry::Add<STMonsterScorpion, STMonsterLunger>("STMonsterScorpion");
    ComponentRegistry::Add<STMonsterGroundBoom, STObjectMonster>("STMonsterGroundBoom");
    // Base of the two entries that follow, and itself a plain STObjectMonster rather than a
    // walker.
    ComponentRegistry::Add<STMonsterTurret, STObjectMonster>("STMonsterTurret");
    ComponentRegistry::Add<STMonsterScout, STMonsterTurret>("STMonsterScout");
    ComponentRegistry::Add<STMonsterPlinky, STMonsterTurret>("STMonsterPlinky");
    ComponentRegistry::Add<STMonsterSoulScarecrow, STObjectMonster>("STMonsterSoulScarecrow");
    ComponentRegistry::Add<STMonsterRockWorm, STMonsterWalker>("STMonsterRockWorm");
    ComponentRegistry::Add<STMonsterBoneFly, STObjectMonster>("STMonsterBoneFly");
    // No include above bears this name; the type is declared in another monster's header.
    ComponentRegistry::Add<STMonsterSoulCreep, STMonsterBoneFly>("STMonsterSoulCreep");
    ComponentRegistry::Add<STMonsterKagoru, STMonsterWalker>("STMonsterKagoru");
    ComponentRegistry::Add<STMonsterKagoruParent, STMonsterKagoru>("STMonsterKagoruParent");
    ComponentRegistry::Add<STMonsterKagoruChild, STMonsterKagoru>("STMonsterKagoruChild");
    // A second family with its own root: ObjectBase is registered without a tie to
    // STObjectInteractive. MonsterWeakPoint searches its parents for this type to read the hit
    // points.
    ComponentRegistry::Add<ObjectBase>("ObjectBase");
    ComponentRegistry::Add<ObjectMonster, ObjectBase>("ObjectMonster");
    // From here to MonsterWeakPoint come parts attached to a monster. MonsterHead reaches the
    // monster through a reference, while MonsterTop, MonsterVision and MonsterWeakPoint send
    // messages to their direct parent, so where they hang matters.
    ComponentRegistry::Add<MonsterDamgeable>("MonsterDamgeable");
    ComponentRegistry::Add<MonsterHead>("MonsterHead");
    ComponentRegistry::Add<MonsterJump>("MonsterJump");
    ComponentRegistry::Add<MonsterTop>("MonsterTop");
    ComponentRegistry::Add<MonsterVision>("MonsterVision");
    ComponentRegistry::Add<MonsterWeakPoint>("MonsterWeakPoint");
    ComponentRegistry::Add<EffectJump>("EffectJump");
    ComponentRegistry::Add<EffectDead, EffectJump>("EffectDead");
    ComponentRegistry::Add<ObjectMonsterFly4>("ObjectMonsterFly4");
    ComponentRegistry::Add<ObjectMonsterFireBall>("ObjectMonsterFireBall");
    ComponentRegistry::Add<STObjectMonsterFireball, ObjectMonsterFireBall>("STObjectMonsterFireball");
    ComponentRegistry::Add<ObjectMonsterFireBullet>("ObjectMonsterFireBullet");
    ComponentRegistry::Add<ObjectMonsterFireShooter>("ObjectMonsterFireShooter");
    // Back to the first family: these five rest on STMonsterWalker, registered near the top.
    ComponentRegistry::Add<STMonsterFlameGoby, STMonsterWalker>("STMonsterFlameGoby");
    ComponentRegistry::Add<STMonsterDirtSlime, STMonsterWalker>("STMonsterDirtSlime");
    ComponentRegistry::Add<STMonsterForestWorm, STMonsterWalker>("STMonsterForestWorm");
    ComponentRegistry::Add<STMonsterStonewardenMole, STMonsterWalker>("STMonsterStonewardenMole");
    ComponentRegistry::Add<STMonsterFlameGolem, STMonsterWalker>("STMonsterFlameGolem");
    // Base of the three entries below, parallel to STMonsterWalker under STObjectMonster.
    ComponentRegistry::Add<STMonsterAirborne, STObjectMonster>("STMonsterAirborne");
    ComponentRegistry::Add<STMonsterFlameSkull, STMonsterAirborne>("STMonsterFlameSkull");
    ComponentRegistry::Add<STMonsterDarkBat, STMonsterAirborne>("STMonsterDarkBat");
    ComponentRegistry::Add<STMonsterFlameDragon, STMonsterAirborne>("STMonsterFlameDragon");
    // The collision rules change only here, so registration has to be done before a level with
    // enemies starts to run.
    SetUpEnemyLayers();
}
