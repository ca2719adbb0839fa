/*
 * Raises an updraft when the hero first touches the trigger and scrolls the wind texture from then
 * on. The trigger handler notes the starting height and cloud position and starts a tween, whose
 * steps go through Rise, so effector, box, cloud and wind sprite all follow one height. OnDestroy
 * stops the tween.
 */
#include "level_objects/ObjectCloudFan.h"

#include <cmath>

#include "level_objects/LevelObjectHelpers.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"

using namespace platform;

void ObjectCloudFan::VisitFields(FieldVisitor& v) {
    v.Field("m_height", m_height);
    v.Field("m_timeMove", m_timeMove);
    v.Field("boxColidder", boxColidder);
    v.Field("m_effector", m_effector);
    v.Field("m_wind", m_wind);
    v.Field("cloud", cloud);
    v.Field("m_uvAnimationRate", m_uvAnimationRate);
}

void ObjectCloudFan::Start() {
    LevelObjects::Loop(cloud.Get(), "sleep");
    m_textureToAnimate = m_wind.Get();
}

void ObjectCloudFan::Update(float dt) {
    SpriteRenderer* wind = m_textureToAnimate.Get();
    if (!m_active || !wind)
        return;
    // At rate 2 and dt 0.1, y goes from 0 to -0.2, and taking away its floor of -1 leaves 0.8, the
    // same place in a repeating texture.
    m_uvOffset -= m_uvAnimationRate * dt;
    // Kept within one texture either way, so a fan that blows for hours never loses precision.
    m_uvOffset.x -= std::floor(m_uvOffset.x);
    m_uvOffset.y -= std::floor(m_uvOffset.y);
    wind->textureOffset = m_uvOffset;
}

void ObjectCloudFan::OnTriggerEnter2D(Collider2D& other) {
    if (m_active || !LevelObjects::IsPlayer(other))
        return;
    m_active = true;
    LevelObjects::Loop(cloud.Get(), "wake_up");
    BoxCollider2D* box = boxColidder.Get();
    // The tween starts from the box's present height, so nothing jumps, and the cloud is lifted by
    // h - m_h0 from its noted position.
    m_h0 = box ? box->size().y : 0;
    if (SkeletonAnimation* c = cloud.Get())
        m_cloudPosition = c->transform().position();
    Ref<ObjectCloudFan> self(this);
    m_rise = Tweens::Virtual(m_h0, m_height, m_timeMove, [self](float h) {
                 if (ObjectCloudFan* fan = self.Get())
                     fan->Rise(h);
             }).SetEase(Ease::Linear);
}

void ObjectCloudFan::Rise(float h) {
    if (BuoyancyEffector2D* e = m_effector.Get())
        e->surfaceLevel = h;
    if (BoxCollider2D* box = boxColidder.Get()) {
        box->SetSize({box->size().x, h});
        // Half the height as offset keeps the bottom edge at local y 0: h 6 gives offset 3 and a
        // box from 0 to 6.
        box->SetOffset({box->offset().x, h / 2});
    }
    if (SkeletonAnimation* c = cloud.Get())
        c->transform().SetPosition(m_cloudPosition + Vec3{0, h - m_h0, 0});
    if (SpriteRenderer* wind = m_wind.Get())
        wind->size.y = h / 2 - 0.5f;
}

void ObjectCloudFan::OnDestroy(DestroyReason) {
    m_rise.Kill();
}
