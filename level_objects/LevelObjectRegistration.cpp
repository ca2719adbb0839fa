#include "level_objects/LevelObjectRegistration.h"

#include "level/LevelPlayHooks.h"
#include "level_objects/ItemDropper.h"
#include "level_objects/LevelAreasView.h"
#include "level_objects/MovingPlatform.h"
#include "level_objects/ObjectActivation.h"
#include "level_objects/ObjectCameraZones.h"
#include "level_objects/ObjectChangeBackground.h"
#include "level_objects/ObjectChest.h"
#include "level_objects/ObjectCoin.h"
#include "level_objects/ObjectCrystal.h"
#include "level_objects/ObjectCutsceneIndependent.h"
#include "level_objects/ObjectDashCollectible.h"
#include "level_objects/ObjectDecorations.h"
#include "level_objects/ObjectDoor.h"
#include "level_objects/ObjectDoorKey.h"
#include "level_objects/ObjectHeal.h"
#include "level_objects/ObjectHint.h"
#include "level_objects/ObjectHome.h"
#include "level_objects/ObjectIslandScale.h"
#include "level_objects/ObjectLevel.h"
#include "level_objects/ObjectPlatformCollapsible.h"
#include "level_objects/ObjectPlatformScaleUpDown.h"
#include "level_objects/ObjectPressGroup.h"
#include "level_objects/ObjectSavePoint.h"
#include "level_objects/ObjectSingleCoinPhysics.h"
#include "level_objects/ObjectSingleHeartPhysics.h"
#include "level_objects/ObjectSpawner.h"
#include "level_objects/ObjectSuperSpin.h"
#include "level_objects/ObjectSwitch.h"
#include "level_objects/ObjectSwitchPress.h"
#include "level_objects/ObjectTeleportMask.h"
#include "level_objects/ObjectTrackingIngame.h"
#include "level_objects/ObjectTrigger.h"
#include "level_objects/ObjectTriggerByChild.h"
#include "level_objects/ObjectWeather.h"
#include "level_objects/OneWayColliders.h"
#include "level_objects/PlatformCatcher.h"
#include "level_objects/STCrackingBox.h"
#include "level_objects/STMovingPlatform.h"
#include "level_objects/STObjectCoinPhysics.h"
#include "level_objects/STObjectHealPotion.h"
#include "level_objects/STObjectKey.h"
#include "level_objects/STObjectStar.h"
#include "level_objects/STObjectSwitch.h"
#include "level_objects/STObjectTriggerMonster.h"
#include "level_objects/STObjectTriggerVirtualCamera.h"
#include "level_objects/STPlatformCatcher.h"
#include "level_objects/TriggerController.h"
#include "platform/template/ComponentRegistry.h"

void RegisterLevelObjectComponents() {
    using platform::ComponentRegistry;
    // Platforms: carrying, collapsing, path movers.
    ComponentRegistry::Add<STPlatformCatcher>("STPlatformCatcher");
    ComponentRegistry::Add<ObjectPlatformCollapsible>("ObjectPlatformCollapsible");
    ComponentRegistry::Add<STObjectCloud, ObjectPlatformCollapsible>("STObjectCloud");
    ComponentRegistry::Add<ObjectPlatformJumpDeactive>("ObjectPlatformJumpDeactive");
    ComponentRegistry::Add<MovingPlatform>("MovingPlatform");
    ComponentRegistry::Add<MovingPlatformByKey>("MovingPlatformByKey");
    ComponentRegistry::Add<ObjectElevatorPath>("ObjectElevatorPath");
    ComponentRegistry::Add<ObjectMoveableGround>("ObjectMoveableGround");
    ComponentRegistry::Add<STMovingPlatform>("STMovingPlatform");
    ComponentRegistry::Add<STObjectElevatorPath>("STObjectElevatorPath");
    ComponentRegistry::Add<ObjectElevatorArrow>("ObjectElevatorArrow");
    ComponentRegistry::Add<ObjectIsland>("ObjectIsland");
    ComponentRegistry::Add<STObjectIsland>("STObjectIsland");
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
    ComponentRegistry::Add<STObjectKey, ObjectFollowable>("STObjectKey");
    ComponentRegistry::Add<ObjectDoorKey>("ObjectDoorKey");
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
    ComponentRegistry::Add<STObjectCoinPhysicsSpawner, STObjectCoinPhysics>("STObjectCoinPhysicsSpawner");
    // Chests, crates, drops.
    ComponentRegistry::Add<ObjectChest>("ObjectChest");
    ComponentRegistry::Add<STCrackingBox, STObjectInteractive>("STCrackingBox");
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

    LevelObjectHooks::resetFollowables = [] { ObjectFollowable::ResetCount(); };
}
