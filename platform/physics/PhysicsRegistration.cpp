/*
 * Ties the data names of the physics components to their C++ types, then installs the physics
 * system, so a single call makes both ready. The names are the keys that stored data uses, so
 * renaming a class must leave its string as it is. Concrete colliders and effectors are added
 * together with Collider2D or Effector2D as a second type.
 */
#include "platform/physics/AreaEffector2D.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/BuoyancyEffector2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/PointEffector2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SkeletonBoundingBoxCollider.h"
#include "platform/physics/SurfaceEffector2D.h"
#include "platform/template/ComponentRegistry.h"

namespace platform {

void RegisterPhysicsComponents() {
    ComponentRegistry::Add<Rigidbody2D>("Rigidbody2D");
    ComponentRegistry::Add<BoxCollider2D, Collider2D>("BoxCollider2D");
    ComponentRegistry::Add<CircleCollider2D, Collider2D>("CircleCollider2D");
    ComponentRegistry::Add<PolygonCollider2D, Collider2D>("PolygonCollider2D");
    ComponentRegistry::Add<EdgeCollider2D, Collider2D>("EdgeCollider2D");
    ComponentRegistry::Add<PlatformEffector2D, Effector2D>("PlatformEffector2D");
    ComponentRegistry::Add<AreaEffector2D, Effector2D>("AreaEffector2D");
    ComponentRegistry::Add<PointEffector2D, Effector2D>("PointEffector2D");
    ComponentRegistry::Add<SurfaceEffector2D, Effector2D>("SurfaceEffector2D");
    ComponentRegistry::Add<BuoyancyEffector2D, Effector2D>("BuoyancyEffector2D");
    ComponentRegistry::Add<HingeJoint2D>("HingeJoint2D");
    ComponentRegistry::Add<SkeletonBoundingBoxCollider>("SkeletonBoundingBoxCollider");
    // Registration also brings up the world, so a program that registers these components needs no
    // separate install call. Repeating the install is harmless.
    Physics2D::Install();
}

} // namespace platform
