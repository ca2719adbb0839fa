/*
 * Fits a plank's collider, and on the lit plank its two lights, to the width m_size. The plain
 * plank does this in Awake and the lit one in Start; a later change of m_size needs another
 * UpdateSize call.
 */
#include "level_objects/ObjectSeesaw.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using namespace platform;

// The plank's box is this much shorter than its picture.
static constexpr float kPlankInset = 0.18f;

void ObjectSeesaw::VisitFields(FieldVisitor& v) {
    v.Field("m_size", m_size);
    v.Field("m_floor", m_floor);
    v.Field("m_box", m_box);
}

void ObjectSeesaw::Awake() {
    UpdateSize();
}

void ObjectSeesaw::UpdateSize() {
    if (SpriteRenderer* floor = m_floor.Get())
        floor->size.x = m_size;
    // Only the width changes: a size of 7 gives a box 6.82 wide at its old height.
    if (BoxCollider2D* box = m_box.Get())
        box->SetSize({m_size - kPlankInset, box->size().y});
}

void ObjectSeeSawLight::VisitFields(FieldVisitor& v) {
    v.Field("m_size", m_size);
    v.Field("m_floor", m_floor);
    v.Field("m_floorCollider", m_floorCollider);
    v.Field("m_lightInner", m_lightInner);
    v.Field("m_lightOutter", m_lightOutter);
    v.Field("m_leftLight", m_leftLight);
    v.Field("m_rightLight", m_rightLight);
}

void ObjectSeeSawLight::Start() {
    UpdateSize();
}

void ObjectSeeSawLight::UpdateSize() {
    SpriteRenderer* floor = m_floor.Get();
    if (!floor)
        return;
    floor->size.x = m_size;
    BoxCollider2D* box = m_floorCollider.Get();
    if (!box)
        return;
    box->SetSize({m_size - kPlankInset, floor->size.y - 0.25f});
    // Half the box's scaled width, so each light sits 0.5 inside its end: size 5 at scale 1 gives
    // 2.41 and lights at -1.91 and 1.91.
    const float h = box->size().x * box->transform().lossyScale().x / 2;
    if (Light2D* l = m_leftLight.Get())
        l->transform().SetLocalPosition({0.5f - h, 0, 0});
    if (Light2D* r = m_rightLight.Get())
        r->transform().SetLocalPosition({h - 0.5f, 0, 0});
}

// UpdateSize leaves the radii alone; this applies them to whichever lights are set.
void ObjectSeeSawLight::UpdateLightSize() {
    for (Light2D* l : {m_leftLight.Get(), m_rightLight.Get()})
        if (l) {
            l->innerRadius = m_lightInner;
            l->outerRadius = m_lightOutter;
        }
}
