/*
 * Lays the platform out from the width of its middle sprite. UpdateSize must cut that width to
 * whole metres first, because the two helpers it then calls read it back to place the ends and
 * size the box.
 */
#include "level_objects/ObjectWoodCloud.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using namespace platform;

void ObjectWoodCloud::VisitFields(FieldVisitor& v) {
    v.Field("m_leftPart", m_leftPart);
    v.Field("m_rightPart", m_rightPart);
    v.Field("m_refSizeRenderer", m_refSizeRenderer);
    v.Field("m_collider", m_collider);
    v.Field("m_colliderOffset", m_colliderOffset);
}

void ObjectWoodCloud::Awake() {
    UpdateSize();
}

void ObjectWoodCloud::UpdateSize() {
    SpriteRenderer* middle = m_refSizeRenderer.Get();
    if (!middle) {
        Log::Error("ObjectWoodCloud", "{}: no middle picture to take the width from", gameObject().name());
        return;
    }
    // The fraction is dropped, not rounded: 5.8 becomes 5. The height is forced to 1.
    middle->size = {std::trunc(middle->size.x), 1};
    UpdateBorderPos();
    UpdateColliderSize();
}

void ObjectWoodCloud::UpdateBorderPos() {
    const SpriteRenderer* middle = m_refSizeRenderer.Get();
    if (!middle)
        return;
    // Each end sits half a metre beyond the plank's edge: a width of 5 puts them at -3 and 3.
    const float w = middle->size.x;
    if (Transform* l = m_leftPart.Get())
        l->SetLocalPosition({-0.5f - w / 2, 0, 0});
    if (Transform* r = m_rightPart.Get())
        r->SetLocalPosition({w / 2 + 0.5f, 0, 0});
}

void ObjectWoodCloud::UpdateColliderSize() {
    const SpriteRenderer* middle = m_refSizeRenderer.Get();
    // A width of 5 with the default offset of 2 gives a box 7 wide.
    if (BoxCollider2D* box = m_collider.Get(); box && middle)
        box->SetSize({middle->size.x + m_colliderOffset, 0.8f});
}
