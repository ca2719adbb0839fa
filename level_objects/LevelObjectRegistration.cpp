/*
 * Fills the component registry with the level objects' types, each under a string name, so that
 * level data can ask for a component by text and get the matching class. One function does all the
 * work in a straight run: first the registrations, grouped by kind of object, then two Install
 * calls and one hook that connect these objects to the level code. The function tests nothing, so
 * a class left out of the list goes unreported here.
 */
#include "level_objects/LevelObjectRegistration.h"
#include "level/LevelPlayHooks.h"
#include "level_objects/HazardState.h"
#include "level_objects/PlatformState.h"
#include "level_objects/ItemDropper.h"
#include "level_objects/LevelAreasView.h"
#include "level_objects/MovingPlatform.h"
#include "level_objects/ObjecPillar.h"
#include "level_objects/ObjectActivation.h"
#include "level_objects/ObjectAds.h"
#include "level_objects/ObjectAdsPath.h"
#include "level_objects/ObjectAdsStick.h"
#include "level_objects/ObjectBreakableDoor.h"
#include "level_objects/ObjectBullets.h"
#include "level_objects/ObjectCameraZones.h"
#include "level_objects/ObjectCanonBallRotate.h"
#include "level_objects/ObjectCar.h"
#include "level_objects/ObjectChangeBackground.h"
#include "level_objects/ObjectChest.h"
#include "level_objects/ObjectCircularMove.h"
#include "level_objects/ObjectCloudFan.h"
#include "level_objects/ObjectCoin.h"
#include "level_objects/ObjectConveyor.h"
#include "level_objects/ObjectCrystal.h"
#include "level_objects/ObjectCutsceneIndependent.h"
#include "level_objects/ObjectDashCollectible.h"
#include "level_objects/ObjectDecorations.h"
#include "level_objects/ObjectDoor.h"
#include "level_objects/ObjectDoorKey.h"
#include "level_objects/ObjectFireStick.h"
#include "level_objects/ObjectFlax.h"
#include "level_objects/ObjectFlaxFall.h"
#include "level_objects/ObjectGear.h"
#include "level_objects/ObjectGoldPotion.h"
#include "level_objects/ObjectHeal.h"
#include "level_objects/ObjectHint.h"
#include "level_objects/ObjectHome.h"
#include "level_objects/ObjectIslandScale.h"
#include "level_objects/ObjectLaser.h"
#include "level_objects/ObjectLava.h"
#include "level_objects/ObjectLevel.h"
#include "level_objects/ObjectMace.h"
#include "level_objects/ObjectNPC.h"
#include "level_objects/ObjectNPCSaler.h"
#include "level_objects/ObjectNPCUpgrade.h"
#include "level_objects/ObjectPlatformCollapsible.h"
#include "level_objects/ObjectPlatformScaleUpDown.h"
#include "level_objects/ObjectPressGroup.h"
#include "level_objects/ObjectRock.h"
#include "level_objects/ObjectRotate.h"
#include "level_objects/ObjectSavePoint.h"
#include "level_objects/ObjectSaw.h"
#include "level_objects/ObjectSeesaw.h"
#include "level_objects/ObjectSingleCoinPhysics.h"
#include "level_objects/ObjectSingleHeartPhysics.h"
#include "level_objects/ObjectSpawner.h"
#include "level_objects/ObjectSporeLauncher.h"
#include "level_objects/ObjectSprings.h"
#include "level_objects/ObjectSuperSpin.h"
#include "level_objects/ObjectSwitch.h"
#include "level_objects/ObjectSwitchPress.h"
#include "level_objects/ObjectTeleportMask.h"
#include "level_objects/ObjectThorn.h"
#include "level_objects/ObjectTrackingIngame.h"
#include "level_objects/ObjectTrigger.h"
#include "level_objects/ObjectTriggerByChild.h"
#include "level_objects/ObjectWater.h"
#include "level_objects/ObjectWeather.h"
#include "level_objects/ObjectWoodCloud.h"
#include "level_objects/OneWayColliders.h"
#include "level_objects/PlatformCatcher.h"
#include "level_objects/STCrackingBox.h"
#include "level_objects/STMovingPlatform.h"
#include "level_objects/STObjectBallDuvAduv.h"
#include "level_objects/STObjectCoinPhysics.h"
#include "level_objects/STObjectHealPotion.h"
#include "level_objects/STObjectKey.h"
#include "level_objects/STObjectStar.h"
#include "level_objects/STObjectSwitch.h"
#include "level_objects/STObjectThunder.h"
#include "level_objects/STObjectTriggerMonster.h"
#include "level_objects/STObjectTriggerVirtualCamera.h"
#include "level_objects/STPlatformCatcher.h"
#include "level_objects/TriggerController.h"
#include "platform/template/ComponentRegistry.h"

// The string is the contract with level data; the class name in angle brackets is only the C++
// side of it. Renaming a class must leave its string as it was, or data holding the old name no
// longer finds the type. Odd spellings such as "ObjecPillar" and "ObjectNPCSaler" are part of that
// contract too. A second type argument names a base class, and where that base has a line of its
// own here it stands above the derived one; keep that order when adding types.
void RegisterLevelObjectComponents() {
    using platform::ComponentRegistry;
    // Platforms: carrying, collapsing, path movers.
    ComponentRegistry::Add<STPlatformCatcher>("STPlatformCatcher");
    ComponentRegistry::Add<ObjectPlatformCollapsible>("ObjectPlatformCollapsible");
    // STObjectCloud has ObjectPlatformCollapsible as its base, so a change to the collapsing
    // platform can reach the cloud as well.
    ComponentRegistry::Add<STObjectCloud, ObjectPlatformCollapsible>("STObjectCloud");
    ComponentRegistry::Add<ObjectPlatformJumpDeactive>("ObjectPlatformJumpDeactive");
    // ObjectElevatorPath and ObjectMoveableGround, registered below, look for this component on
    // their own object. An object that carries one of them without a MovingPlatform still takes
    // the trigger key but is not moved by it.
    ComponentRegistry::Add<MovingPlatform>("MovingPlatform");
    // Shares PathMover with MovingPlatform but is not derived from MovingPlatform, so the steering
    // components do not find it; it listens for its trigger keys itself. PathMover is not named as
    // a base here, so a single type argument does not prove that a class has no further base.
    ComponentRegistry::Add<MovingPlatformByKey>("MovingPlatformByKey");
    ComponentRegistry::Add<ObjectElevatorPath>("ObjectElevatorPath");
    ComponentRegistry::Add<ObjectMoveableGround>("ObjectMoveableGround");
    // A separate class from MovingPlatform, with its own string: the ST prefix selects a different
    // type, and neither line can stand in for the other. The same goes for the other pairs in this
    // list that differ by that prefix.
    ComponentRegistry::Add<STMovingPlatform>("STMovingPlatform");
    ComponentRegistry::Add<STObjectElevatorPath>("STObjectElevatorPath");
    ComponentRegistry::Add<ObjectElevatorArrow>("ObjectElevatorArrow");
    ComponentRegistry::Add<ObjectIsland>("ObjectIsland");
    ComponentRegistry::Add<STObjectIsland>("STObjectIsland");
    // Contact hazards.
    ComponentRegistry::Add<ObjecPillar>("ObjecPillar");
    ComponentRegistry::Add<ObjectFlax>("ObjectFlax");
    // Child types have lines of their own because a component is looked up by its own name;
    // registering the parent type does not cover them.
    ComponentRegistry::Add<ObjectFlaxChild>("ObjectFlaxChild");
    ComponentRegistry::Add<STObjectFlax>("STObjectFlax");
    ComponentRegistry::Add<STObjectFlaxChild>("STObjectFlaxChild");
    ComponentRegistry::Add<ObjectFlaxFall>("ObjectFlaxFall");
    ComponentRegistry::Add<STObjectFlaxFall>("STObjectFlaxFall");
    ComponentRegistry::Add<ObjectFlaxFallChild>("ObjectFlaxFallChild");
    ComponentRegistry::Add<STObjectFlaxFallChild>("STObjectFlaxFallChild");
    ComponentRegistry::Add<ObjectFireStick>("ObjectFireStick");
    ComponentRegistry::Add<ObjectThorn>("ObjectThorn");
    // STObjectInteractive serves as a base here and has no line of its own in this function, so
    // this list gives level data no way to name it directly. ObjectBreakableDoor, STObjectSwitch
    // and STCrackingBox use it in the same way.
    ComponentRegistry::Add<ObjectThornChild, STObjectInteractive>("ObjectThornChild");
    // Maces and saws.
    ComponentRegistry::Add<MaceCrusher>("MaceCrusher");
    // Both mace types build on MaceCrusher, which is also registered under its own name and so can
    // be used in level data by itself.
    ComponentRegistry::Add<ObjectMace, MaceCrusher>("ObjectMace");
    ComponentRegistry::Add<STObjectMace, MaceCrusher>("STObjectMace");
    ComponentRegistry::Add<ObjectMaceChild>("ObjectMaceChild");
    ComponentRegistry::Add<STObjectMaceChild>("STObjectMaceChild");
    ComponentRegistry::Add<ObjectSaw>("ObjectSaw");
    ComponentRegistry::Add<STObjectSaw>("STObjectSaw");
    ComponentRegistry::Add<ObjectSawChild>("ObjectSawChild");
    ComponentRegistry::Add<STObjectSawChild>("STObjectSawChild");
    // Lasers, lava and water.
    ComponentRegistry::Add<LaserEmitter>("LaserEmitter");
    // The same pattern as the maces: LaserEmitter can be named alone and is also the base of both
    // laser types, so an edit to it touches three entries.
    ComponentRegistry::Add<ObjectLaser, LaserEmitter>("ObjectLaser");
    ComponentRegistry::Add<STObjectLaser, LaserEmitter>("STObjectLaser");
    ComponentRegistry::Add<ObjectLava>("ObjectLava");
    ComponentRegistry::Add<STObjectLava>("STObjectLava");
    ComponentRegistry::Add<ObjectWater>("ObjectWater");
    // Projectiles, rocks, thunder and breakables.
    ComponentRegistry::Add<ObjectBulletCircular>("ObjectBulletCircular");
    ComponentRegistry::Add<ObjectBulletMushroom>("ObjectBulletMushroom");
    ComponentRegistry::Add<ObjectSporeLauncher>("ObjectSporeLauncher");
    ComponentRegistry::Add<ObjectCanonBallRotate>("ObjectCanonBallRotate");
    ComponentRegistry::Add<ObjectRock>("ObjectRock");
    ComponentRegistry::Add<STObjectThunder>("STObjectThunder");
    ComponentRegistry::Add<STObjectBallDuvAduv>("STObjectBallDuvAduv");
    ComponentRegistry::Add<ObjectBreakableDoor, STObjectInteractive>("ObjectBreakableDoor");
    // Springs, fans, conveyors and the cart.
    ComponentRegistry::Add<ObjectSpringsEffect>("ObjectSpringsEffect");
    ComponentRegistry::Add<STObjectSprings>("STObjectSprings");
    ComponentRegistry::Add<ObjectCloudFan>("ObjectCloudFan");
    ComponentRegistry::Add<ObjectConveyor>("ObjectConveyor");
    ComponentRegistry::Add<ObjectCar>("ObjectCar");
    ComponentRegistry::Add<ObjectWoodCloud>("ObjectWoodCloud");
    // Rotating and swinging mechanisms.
    ComponentRegistry::Add<ObjectRotate>("ObjectRotate");
    ComponentRegistry::Add<ObjectCircularMove>("ObjectCircularMove");
    ComponentRegistry::Add<ObjectCircularMoveTrigger>("ObjectCircularMoveTrigger");
    ComponentRegistry::Add<ObjectGear>("ObjectGear");
    ComponentRegistry::Add<ObjectSeesaw>("ObjectSeesaw");
    // The capital S in the middle differs from ObjectSeesaw above. Both the class and the string
    // carry it, so copy the spelling as it stands.
    ComponentRegistry::Add<ObjectSeeSawLight>("ObjectSeeSawLight");
    ComponentRegistry::Add<PlatformCatcher>("PlatformCatcher");
    ComponentRegistry::Add<SpriteShapeCatcher, PlatformCatcher>("SpriteShapeCatcher");
    ComponentRegistry::Add<ObjectIslandScale>("ObjectIslandScale");
    ComponentRegistry::Add<ObjectIslandScaleFloor>("ObjectIslandScaleFloor");
    ComponentRegistry::Add<ObjectInfinityIsland>("ObjectInfinityIsland");
    ComponentRegistry::Add<ObjectIslandInfinityChild>("ObjectIslandInfinityChild");
    ComponentRegistry::Add<ObjectPlatformScaleUpDown>("ObjectPlatformScaleUpDown");
    ComponentRegistry::Add<PlatformOneWayCollider>("PlatformOneWayCollider");
    ComponentRegistry::Add<ShapeOneWayCollider>("ShapeOneWayCollider");
    ComponentRegistry::Add<ShapeCircle>("ShapeCircle");
    // Switches and wiring.
    ComponentRegistry::Add<STObjectSwitch, STObjectInteractive>("STObjectSwitch");
    ComponentRegistry::Add<ObjectSwitch>("ObjectSwitch");
    ComponentRegistry::Add<ObjectSwitchChild>("ObjectSwitchChild");
    ComponentRegistry::Add<ObjectSwitchPress>("ObjectSwitchPress");
    ComponentRegistry::Add<ObjectPressGroup>("ObjectPressGroup");
    ComponentRegistry::Add<ObjectTrigger>("ObjectTrigger");
    ComponentRegistry::Add<ObjectTriggerByChild>("ObjectTriggerByChild");
    ComponentRegistry::Add<TriggerController>("TriggerController");
    // Doors, keys, groups.
    ComponentRegistry::Add<ObjectDoor>("ObjectDoor");
    ComponentRegistry::Add<ObjectFollowable>("ObjectFollowable");
    // The base named here is the class whose count the hook at the end of the function resets.
    ComponentRegistry::Add<STObjectKey, ObjectFollowable>("STObjectKey");
    ComponentRegistry::Add<ObjectDoorKey>("ObjectDoorKey");
    // Reacts once per instance, to its trigger key with a true state; the objects it lists are
    // normally hidden until then.
    ComponentRegistry::Add<ObjectActivation>("ObjectActivation");
    // Checkpoints, the finish, markers.
    ComponentRegistry::Add<ObjectSavePoint>("ObjectSavePoint");
    ComponentRegistry::Add<ObjectHeal>("ObjectHeal");
    ComponentRegistry::Add<ObjectHome>("ObjectHome");
    ComponentRegistry::Add<ObjectHomeChild>("ObjectHomeChild");
    ComponentRegistry::Add<STObjectHealPotion>("STObjectHealPotion");
    ComponentRegistry::Add<ObjectLevel>("ObjectLevel");
    ComponentRegistry::Add<ObjectHint>("ObjectHint");
    ComponentRegistry::Add<ObjectTrackingIngame>("ObjectTrackingIngame");
    // Coins.
    ComponentRegistry::Add<ObjectCoin>("ObjectCoin");
    ComponentRegistry::Add<ObjectSingleCoinPhysics>("ObjectSingleCoinPhysics");
    ComponentRegistry::Add<STObjectCoinPhysics>("STObjectCoinPhysics");
    // The spawner derives from the coin component rather than merely using it, so edits to
    // STObjectCoinPhysics have to suit both.
    ComponentRegistry::Add<STObjectCoinPhysicsSpawner, STObjectCoinPhysics>("STObjectCoinPhysicsSpawner");
    // Chests, crates, drops.
    ComponentRegistry::Add<ObjectChest>("ObjectChest");
    ComponentRegistry::Add<STCrackingBox, STObjectInteractive>("STCrackingBox");
    // Registered without STObjectInteractive, unlike STCrackingBox above, so do not assume that
    // the two boxes share that base.
    ComponentRegistry::Add<ObjectCrackingBox>("ObjectCrackingBox");
    ComponentRegistry::Add<STObjectBoxHitter>("STObjectBoxHitter");
    ComponentRegistry::Add<ObjectSingleHeartPhysics>("ObjectSingleHeartPhysics");
    ComponentRegistry::Add<Dropable>("Dropable");
    ComponentRegistry::Add<ItemDropper>("ItemDropper");
    // Spawners, the teleporter, monster waves.
    ComponentRegistry::Add<ObjectSpawner>("ObjectSpawner");
    ComponentRegistry::Add<ObjectSpawnerDestroyer>("ObjectSpawnerDestroyer");
    ComponentRegistry::Add<ObjectTeleportMask>("ObjectTeleportMask");
    ComponentRegistry::Add<STObjectTriggerMonster>("STObjectTriggerMonster");
    // Camera, background and weather zones.
    ComponentRegistry::Add<ObjectCameraPath>("ObjectCameraPath");
    ComponentRegistry::Add<ObjectChangeCameraOffset>("ObjectChangeCameraOffset");
    ComponentRegistry::Add<ObjectZoomCamera>("ObjectZoomCamera");
    ComponentRegistry::Add<ObjectChangeBackground>("ObjectChangeBackground");
    ComponentRegistry::Add<STObjectChangeBackground, ObjectChangeBackground>("STObjectChangeBackground");
    ComponentRegistry::Add<ObjectWeather>("ObjectWeather");
    ComponentRegistry::Add<STObjectTriggerVirtualCamera>("STObjectTriggerVirtualCamera");
    ComponentRegistry::Add<STObjectTileHidden>("STObjectTileHidden");
    ComponentRegistry::Add<ObjectCutsceneIndependent>("ObjectCutsceneIndependent");
    // Decoration and the editing view.
    ComponentRegistry::Add<ObjectArrow>("ObjectArrow");
    ComponentRegistry::Add<ObjectMagicTrail>("ObjectMagicTrail");
    ComponentRegistry::Add<ObjectDummy>("ObjectDummy");
    ComponentRegistry::Add<ObjectNote>("ObjectNote");
    ComponentRegistry::Add<LevelAreasView>("LevelAreasView");
    // Stars and other collectibles.
    ComponentRegistry::Add<STObjectStar>("STObjectStar");
    ComponentRegistry::Add<ObjectCrystal>("ObjectCrystal");
    ComponentRegistry::Add<ObjectDashCollectible>("ObjectDashCollectible");
    ComponentRegistry::Add<ObjectSuperSpin>("ObjectSuperSpin");
    ComponentRegistry::Add<ObjectDragonEgg>("ObjectDragonEgg");
    // Rewarded-video bubbles, the gold potion, try-on bubbles and the in-level traders.
    ComponentRegistry::Add<ObjectAds, AdsBubble>("ObjectAds");
    // AdsBubble is the common base of this type and ObjectAds and has no line here;
    // ObjectGoldPotion below names RewardBubble instead.
    ComponentRegistry::Add<ObjectAdsPath, AdsBubble>("ObjectAdsPath");
    ComponentRegistry::Add<ObjectAdsPathChild>("ObjectAdsPathChild");
    ComponentRegistry::Add<ObjectAdsTokenIngame>("ObjectAdsTokenIngame");
    ComponentRegistry::Add<ObjectGoldPotion, RewardBubble>("ObjectGoldPotion");
    ComponentRegistry::Add<ObjectGoldPotionChild>("ObjectGoldPotionChild");
    // The three stick types differ in class and string but name one base, ObjectAdsStick, which is
    // not registered in this function. A further kind of stick needs its own line in this group.
    ComponentRegistry::Add<ObjectAdsSkinStick, ObjectAdsStick>("ObjectAdsSkinStick");
    ComponentRegistry::Add<ObjectAdsWeaponStick, ObjectAdsStick>("ObjectAdsWeaponStick");
    ComponentRegistry::Add<ObjectAdsComboStick, ObjectAdsStick>("ObjectAdsComboStick");
    ComponentRegistry::Add<ObjectNPC>("ObjectNPC");
    // Both traders extend ObjectNPC, which level data can also name as a plain component.
    ComponentRegistry::Add<ObjectNPCSaler, ObjectNPC>("ObjectNPCSaler");
    ComponentRegistry::Add<ObjectNPCUpgrade, ObjectNPC>("ObjectNPCUpgrade");

    // From here on nothing is registered by name. The remaining lines connect the level objects to
    // the level code, so dropping one would leave the types loadable but that connection unmade.
    HazardState::Install();
    PlatformState::Install();
    // The lambda captures nothing and resets nothing now; ResetCount runs each time the hook is
    // called. The count belongs to the class, not to an instance, so no followable has to exist
    // for the reset. Assigning the hook replaces what it held, so running this function again
    // leaves one reset in place, not two.
    LevelObjectHooks::resetFollowables = [] { ObjectFollowable::ResetCount(); };
}
