#pragma once
// Carries what stands on a platform by a line cast just above the top of the platform's collider: a body
// whose surface facing the line points down is attached to `m_rootTransform` while it stands there and given
// back its former parent when it leaves. The hero is not re-parented: it is sent "SetParent" with the
// transform to follow (empty when it leaves) and follows on its own.
#include <map>

#include "level_objects/RiderTable.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

class PlatformCatcher : public platform::Component {
public:
    platform::Ref<platform::Transform> m_rootTransform;
    platform::LayerMask m_layerMask{~0u};

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate(float dt) override;
    void OnDisable() override;
    void OnBeforeDestroy(platform::GameObject& root) override;
    static void Reflect(platform::TypeBuilder<PlatformCatcher>& b);

    // Lets the hero go and keeps the other riders.
    void RemovePlayer();
    bool Holds(const platform::Rigidbody2D& body) const { return m_objects.count(&body) > 0; }
    size_t riderCount() const { return m_objects.size(); }

private:
    void Release(const CatchObject& entry, const platform::GameObject* doomed = nullptr);
    void ReleaseAll(const platform::GameObject* doomed);

    std::map<const platform::Rigidbody2D*, CatchObject> m_objects;
    platform::Ref<platform::Collider2D> m_collider;
};

// The same catcher for ground drawn as a sprite shape.
class SpriteShapeCatcher : public PlatformCatcher {};
