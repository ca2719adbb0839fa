#pragma once
// The cloud fan: asleep until the hero first arrives, then its updraft rises to m_height in m_timeMove
// (the floating region, its trigger box, the wind column and the cloud on top all grow with it) and it
// blows for good, the wind's texture scrolling upwards.
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/BuoyancyEffector2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"

class ObjectCloudFan : public platform::Component {
public:
    float m_height = 6;
    float m_timeMove = 2;
    platform::Ref<platform::BoxCollider2D> boxColidder;
    platform::Ref<platform::BuoyancyEffector2D> m_effector;
    platform::Ref<platform::SpriteRenderer> m_wind;
    platform::Ref<platform::SkeletonAnimation> cloud;
    platform::Vec2 m_uvAnimationRate{0, 2};

    bool active() const { return m_active; }
    platform::Vec2 uvOffset() const { return m_uvOffset; }

    void Start() override;
    void Update(float dt) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    void Rise(float h);
    platform::Ref<platform::SpriteRenderer> m_textureToAnimate;
    platform::Vec2 m_uvOffset;
    bool m_active = false;
    platform::Vec3 m_cloudPosition;
    float m_h0 = 0;
    platform::TweenHandle m_rise;
};
