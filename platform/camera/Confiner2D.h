#pragma once
// Keeps a virtual camera's whole view inside a world-space box (a level's borders). On an axis where the
// view is larger than the box the camera centres on the box. The box shrunk by the view's half extents is
// cached per lens size: call InvalidateCache() after changing the lens or moving the shape's object.
#include <functional>
#include <optional>

#include "platform/camera/VirtualCamera.h"
#include "platform/math/Vector.h"

namespace platform {

class Confiner2D final : public VirtualCameraExtension {
public:
    // Reads the world box of a bounding object's shape (the physics module answers with its collider's box).
    using ShapeProvider = std::function<std::optional<Rect>(GameObject& shapeObject)>;
    static void SetShapeProvider(ShapeProvider provider);

    // A fixed world box (metres); replaces any bounding object.
    void SetShape(const Rect& worldBounds);
    // A bounding object whose box the shape provider reads when the cache is rebuilt.
    void SetShapeObject(GameObject* shapeObject);
    // The box in use, if any.
    std::optional<Rect> Shape() const;
    void InvalidateCache() { m_cacheValid = false; }

    // The position that keeps a view of these half extents inside the box.
    Vec3 Confine(Vec3 position, Vec2 halfExtents);

    void PostProcess(VirtualCamera& vcam, CameraState& state, Vec2 halfExtents) override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    void RebuildCache(Vec2 halfExtents);

    Ref<GameObject> m_boundingShape;
    Vec2 m_boundsMin, m_boundsMax; // used without a bounding object when max > min
    bool m_cacheValid = false;
    bool m_cacheHasShape = false;
    float m_cachedLens = 0;   // half view height the cache was built for
    float m_cachedAspect = 0; // a window resize rebuilds on its own
    // Allowed range of the camera centre per axis.
    Vec2 m_centreMin, m_centreMax;
};

} // namespace platform
