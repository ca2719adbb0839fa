/*
 * Turns one bounding-box attachment of a skeleton into a world outline. Refresh does the work:
 * Resolve settles which skeleton and attachment to follow, then the vertices are taken from the
 * skeleton, moved to world space and wound counter-clockwise. LocalPoints converts the stored
 * outline on demand, so it shows the shape of the last Refresh.
 */
#include "platform/anim/SkeletonBoundingBoxFollower.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {

void SkeletonBoundingBoxFollower::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("skeletonAnimation", skeletonAnimation);
    v.Field("slotName", slotName);
    v.Field("attachmentName", attachmentName);
}

void SkeletonBoundingBoxFollower::Awake() {
    Resolve();
    Refresh();
}

bool SkeletonBoundingBoxFollower::Resolve() {
    SkeletonAnimation* s = skeletonAnimation.Get();
    if (!s)
        s = GetComponentInParent<SkeletonAnimation>();
    const SkeletonData* data = s ? s->Data() : nullptr;
    // With the same skeleton, data, slot and name as last time the earlier answer stands, a failed
    // one included, so a missing box is not searched for on each refresh. The data pointer is
    // compared too, as the component can stay the same while its data is replaced.
    if (s == m_skeleton.Get() && m_resolvedSlot == slotName && m_resolvedName == attachmentName &&
        data == m_resolvedData)
        return !m_attachment.empty();
    m_resolvedData = data;
    m_skeleton = s;
    m_resolvedSlot = slotName;
    m_resolvedName = attachmentName;
    m_attachment.clear();
    const Skeleton* sk = s ? s->GetSkeleton() : nullptr;
    if (slotName.empty()) return false; // not set up yet: nothing to say
    // The key holds the instance and both names, so changing either name lets a new problem be
    // logged.
    const std::string key =
        "anim:bbox:" + std::to_string(GetInstanceID()) + ":" + slotName + ":" + attachmentName;
    if (!sk) {
        Log::Once(key, LogLevel::Warn, "anim", "SkeletonBoundingBoxFollower on '{0}' has no skeleton",
                  gameObject().name());
        return false;
    }
    const int slot = sk->Data().FindSlotIndex(slotName);
    if (slot < 0) {
        Log::Once(key, LogLevel::Warn, "anim", "skeleton '{0}' has no slot '{1}' for a bounding box on '{2}'",
                  sk->Data().name, slotName, gameObject().name());
        return false;
    }
    if (!attachmentName.empty()) {
        auto a = sk->GetAttachment(slot, attachmentName);
        if (a && a->type == AttachmentType::BoundingBox)
            m_attachment = attachmentName;
    } else {
        // The worn skin is searched before the default one; once a box is found, the check below
        // skips the remaining skin.
        for (const Skin* skin : {sk->GetSkin(), &sk->Data().DefaultSkin()}) {
            if (!skin || !m_attachment.empty())
                continue;
            for (const auto& [name, a] : skin->SlotAttachments(slot)) {
                if (a && a->type == AttachmentType::BoundingBox) {
                    m_attachment = name;
                    break;
                }
            }
        }
    }
    if (m_attachment.empty())
        Log::Once(key, LogLevel::Warn, "anim", "skeleton '{0}' slot '{1}' has no bounding box '{2}'",
                  sk->Data().name, slotName, attachmentName);
    return !m_attachment.empty();
}

void SkeletonBoundingBoxFollower::Refresh() {
    // Remembered so that losing the outline also raises the event, and listeners can drop their
    // old shape.
    const bool had = !m_world.empty();
    m_world.clear();
    if (Resolve()) {
        const Skeleton& sk = *m_skeleton->GetSkeleton();
        m_world = sk.AttachmentWorldVertices(slotName, m_attachment);
        const Mat34 m = m_skeleton->SkeletonToWorldMatrix();
        for (Vec2& p : m_world)
            p = m.MultiplyPoint(Vec3(p)).xy();
        // A mirroring transform turns the winding round, which shows as a negative area; reversing
        // the points restores it.
        if (SignedArea(m_world) < 0)
            std::reverse(m_world.begin(), m_world.end());
    }
    ++m_version;
    if (had || !m_world.empty())
        onPointsChanged.Raise(*this);
}

std::vector<Vec2> SkeletonBoundingBoxFollower::LocalPoints() const {
    std::vector<Vec2> out;
    const Mat34 m = transform().worldToLocalMatrix();
    // World points carry no z, so they are placed at this object's depth before the inverse
    // transform.
    const float z = transform().position().z;
    for (Vec2 p : m_world)
        out.push_back(m.MultiplyPoint(Vec3(p, z)).xy());
    // This object may be mirrored itself, so the winding is checked again in its own space.
    if (SignedArea(out) < 0)
        std::reverse(out.begin(), out.end());
    return out;
}

} // namespace platform
