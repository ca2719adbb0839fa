#pragma once
// What the gameplay camera reads of the level's camera borders and offset zones: the world box of a border
// collider (enabled or not, so borders can stay out of the physics), the border object a confiner uses, and
// the follow offset an offset zone carries. Zones and confiners are read through their designer fields, so
// the camera needs no knowledge of the zone classes.
#include <optional>

#include "platform/math/Vector.h"

namespace platform {
class Collider2D;
class Component;
class Confiner2D;
class GameObject;
} // namespace platform

class CameraBorders {
public:
    // The collider's world box: its shapes when it takes part in physics, else a box collider's authored box
    // (offset and size under the object's transform). None for another disabled shape.
    static std::optional<platform::Rect> BoxOf(const platform::Collider2D& collider);
    // The box of the first collider on the object.
    static std::optional<platform::Rect> BoxOf(platform::GameObject& borderObject);
    // The bounding object of a confiner; null when it has none (a fixed box or nothing).
    static platform::GameObject* ShapeObjectOf(platform::Confiner2D& confiner);
    // The designer field "offset" of an offset zone; zero when the zone has none.
    static platform::Vec2 ZoneOffsetOf(platform::Component& zone);
    // Lets confiners read their bounding objects' boxes through BoxOf.
    static void InstallShapeProvider();
};
