#pragma once
// One hand of the Giant Golem: a scene object of its own with its own skeleton, tweened through the arena by
// the golem to slam and sweep, striking the hero with its hit box while the golem has it switched on.
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class Collider2D;
class SkeletonAnimation;
} // namespace platform
class BodyBoundingBox;

class STBossGiantGolemHand : public platform::Component {
public:
    platform::Ref<platform::SkeletonAnimation> m_skeleton;
    platform::Ref<platform::GameObject> m_hitBox; // the striking collider and its contact damage
    platform::Ref<BodyBoundingBox> m_boundingBox;

    void Start() override;
    void OnDestroy(platform::DestroyReason reason) override;

    void SetAnimation(const std::string& name, bool loop);
    void SetColor(float r, float g, float b, float a);
    // Tweens the hand's world position to `destination` in `duration` seconds, replacing the running move.
    void MoveTo(platform::Vec3 destination, float duration, std::function<void()> onComplete = nullptr,
                std::function<void()> onUpdate = nullptr);
    void Dead(const std::string& animation);
    void ActivateCollider(bool on);
    bool colliderOn() const;
    bool moving() const { return m_moveTween.IsValid(); }

    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::Collider2D> m_collider;
    platform::TweenHandle m_moveTween;
    void FindCollider();
};
