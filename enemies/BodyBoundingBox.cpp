/*
 * Turns a bounding box stored in a skeleton's default skin into a live trigger polygon on this
 * object. One name, loaded as data, finds the slot and the attachment and is then given to the
 * bone follower that moves the shape.
 */
#include "enemies/BodyBoundingBox.h"

#include "platform/anim/BoneFollower.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/Skin.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/GameObject.h"

using namespace platform;

void BodyBoundingBox::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_boneFollow", m_boneFollow);
}

bool BodyBoundingBox::SetupCollider() {
    SkeletonAnimation* anim = GetComponentInParent<SkeletonAnimation>();
    const SkeletonData* data = anim ? anim->Data() : nullptr;
    if (!data)
        return false;
    const int slot = data->FindSlotIndex(m_boneFollow);
    const std::shared_ptr<const Skin> skin = data->FindSkin("default");
    // A negative slot index or a null skin leaves `box` null without a lookup.
    const std::shared_ptr<const Attachment> box =
        slot >= 0 && skin ? skin->GetAttachment(slot, m_boneFollow) : nullptr;
    if (!box || box->type != AttachmentType::BoundingBox)
        return false;
    // The checks above come first, so a false return leaves the object unchanged.
    auto* polygon = gameObject().AddComponent<PolygonCollider2D>();
    polygon->SetIsTrigger(true);
    polygon->SetPoints(box->vertices);
    BoneFollower* follower = GetComponent<BoneFollower>();
    if (!follower)
        follower = gameObject().AddComponent<BoneFollower>();
    follower->skeletonAnimation = anim;
    follower->boneName = m_boneFollow;
    follower->followScale = true;
    return true;
}
