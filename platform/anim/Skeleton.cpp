/*
 * Holds one instance's bones and slots over shared skeleton data and turns local bone poses into
 * world transforms. A pose arrives through ApplyPose, the setup methods or direct writes to bones,
 * and takes effect in world values only after UpdateWorldTransform. Slots remember an attachment
 * name beside the resolved attachment, and changes to either go through ShowAttachment, which
 * looks in the current skin and then in the default one. Lookups by name that fail are logged once
 * and leave the skeleton as it was.
 */
#include "platform/anim/Skeleton.h"

#include "platform/log/Log.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {
constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180.0f;
constexpr float RAD_TO_DEG = 180.0f / std::numbers::pi_v<float>;
} // namespace

// Resets only the local values; the world matrix keeps its old contents until the next
// UpdateWorldTransform.
void Bone::SetToSetupPose() {
    x = m_data->x;
    y = m_data->y;
    rotation = m_data->rotation;
    scaleX = m_data->scaleX;
    scaleY = m_data->scaleY;
}

// The local x axis lands on (a, c) in world space, and its direction is the angle. In a skeleton
// mirrored by scaleX -1, a root bone rotated by 30 degrees therefore reports 150.
float Bone::WorldRotation() const {
    return std::atan2(m_c, m_a) * RAD_TO_DEG;
}
// The length of the transformed x axis. It is never negative, so mirroring cannot be read from it.
float Bone::WorldScaleX() const {
    return std::sqrt(m_a * m_a + m_c * m_c);
}
float Bone::WorldScaleY() const {
    return std::sqrt(m_b * m_b + m_d * m_d);
}

Vec2 Bone::LocalToWorld(Vec2 p) const {
    return {m_a * p.x + m_b * p.y + m_worldX, m_c * p.x + m_d * p.y + m_worldY};
}

Vec2 Bone::WorldToLocal(Vec2 world) const {
    // The determinant is near zero when an axis is scaled to nothing or both axes fall on one
    // line; no inverse exists then, and dividing would give infinities or NaN.
    float det = m_a * m_d - m_b * m_c;
    if (std::fabs(det) < 1e-12f)
        return {};
    float dx = world.x - m_worldX, dy = world.y - m_worldY;
    return {(m_d * dx - m_b * dy) / det, (m_a * dy - m_c * dx) / det};
}

// Bones and slots hold pointers into the data, which m_data keeps alive for as long as this
// skeleton exists. Null data is replaced by a shared empty instance, so the other methods can use
// m_data without a check.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {
    if (!m_data) {
        // A skeleton without data stays empty; callers already logged the failed load.
        static const std::shared_ptr<const SkeletonData> empty = std::make_shared<const SkeletonData>();
        m_data = empty;
    }
    m_bones.reserve(m_data->bones.size());
    for (size_t i = 0; i < m_data->bones.size(); ++i)
        m_bones.emplace_back(m_data->bones[i], int(i));
    m_slots.reserve(m_data->slots.size());
    for (size_t i = 0; i < m_data->slots.size(); ++i)
        m_slots.emplace_back(m_data->slots[i], int(i));
    // The Slot constructor copies only the colour; this call resolves the setup attachments. World
    // transforms follow, so they are valid as soon as the skeleton exists.
    SetSlotsToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::WarnMissing(std::string_view what, std::string_view name) const {
    std::string key = "anim:" + m_data->name + ":" + std::string(what) + ":" + std::string(name);
    Log::Once(key, LogLevel::Warn, "anim", "skeleton '{0}' has no {1} '{2}'", m_data->name, what, name);
}

Bone* Skeleton::FindBone(std::string_view name) {
    // The const overload does the lookup; casting the const away is allowed because this overload
    // is called on a non-const skeleton.
    return const_cast<Bone*>(static_cast<const Skeleton*>(this)->FindBone(name));
}

const Bone* Skeleton::FindBone(std::string_view name) const {
    int i = m_data->FindBoneIndex(name);
    if (i < 0) {
        WarnMissing("bone", name);
        return nullptr;
    }
    return &m_bones[size_t(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    return const_cast<Slot*>(static_cast<const Skeleton*>(this)->FindSlot(name));
}

const Slot* Skeleton::FindSlot(std::string_view name) const {
    int i = m_data->FindSlotIndex(name);
    if (i < 0) {
        WarnMissing("slot", name);
        return nullptr;
    }
    return &m_slots[size_t(i)];
}

bool Skeleton::SetSkin(std::string_view name) {
    auto skin = m_data->FindSkin(name);
    if (!skin) {
        WarnMissing("skin", name);
        return false;
    }
    SetSkin(std::move(skin));
    return true;
}

void Skeleton::SetSkin(std::shared_ptr<const Skin> skin) {
    m_skin = std::move(skin);
    for (Slot& slot : m_slots) {
        // A copy, because ShowAttachment assigns to the very field the name comes from.
        std::string name = slot.m_attachmentName;
        ShowAttachment(slot, name);
    }
}

// The current skin wins, and the default skin fills in what it lacks. An empty name means "show
// nothing" and gives null without a search.
std::shared_ptr<const Attachment> Skeleton::GetAttachment(int slotIndex, std::string_view name) const {
    if (name.empty())
        return nullptr;
    if (m_skin)
        if (auto a = m_skin->GetAttachment(slotIndex, name))
            return a;
    if (m_data->skins.empty())
        return nullptr;
    return m_data->DefaultSkin().GetAttachment(slotIndex, name);
}

std::shared_ptr<const Attachment> Skeleton::GetAttachment(std::string_view slotName,
                                                          std::string_view name) const {
    int i = m_data->FindSlotIndex(slotName);
    if (i < 0) {
        WarnMissing("slot", slotName);
        return nullptr;
    }
    return GetAttachment(i, name);
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    Slot* slot = FindSlot(slotName);
    if (!slot)
        return false;
    // Checked before the slot is touched, so an unknown name keeps the present attachment. The
    // empty name skips the check because it hides the slot.
    if (!attachmentName.empty() && !GetAttachment(slot->Index(), attachmentName)) {
        WarnMissing("attachment", std::string(slotName) + "/" + std::string(attachmentName));
        return false;
    }
    ShowAttachment(*slot, std::string(attachmentName));
    return true;
}

// The name is stored even when it resolves to null, so a later SetSkin can still find an
// attachment for it.
void Skeleton::ShowAttachment(Slot& slot, const std::string& name) {
    slot.m_attachmentName = name;
    slot.m_attachment = GetAttachment(slot.m_index, name);
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : m_bones)
        b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& s : m_slots) {
        s.color = s.m_data->color;
        ShowAttachment(s, s.m_data->attachment);
    }
}

// Pose entries match bones and slots by index, and entries beyond the shorter list are ignored.
void Skeleton::ApplyPose(const SkeletonPose& pose) {
    for (size_t i = 0; i < m_bones.size() && i < pose.bones.size(); ++i) {
        const BonePose& p = pose.bones[i];
        Bone& b = m_bones[i];
        b.x = p.x;
        b.y = p.y;
        b.rotation = p.rotation;
        b.scaleX = p.scaleX;
        b.scaleY = p.scaleY;
    }
    for (size_t i = 0; i < m_slots.size() && i < pose.slots.size(); ++i) {
        Slot& s = m_slots[i];
        s.color = pose.slots[i].color;
        const std::string* a = pose.slots[i].attachment;
        // A null pointer leaves the slot's attachment alone, whereas a pointer to an empty string
        // hides it. An unchanged name skips the skin lookup.
        if (a && *a != s.m_attachmentName)
            ShowAttachment(s, *a);
    }
}

// One pass is enough only because parents stand before their children in the list; a child placed
// earlier would combine with its parent's transform from the previous update.
void Skeleton::UpdateWorldTransform() {
    for (Bone& b : m_bones) {
        float rad = b.rotation * DEG_TO_RAD;
        float cs = std::cos(rad), sn = std::sin(rad);
        // Scale first, then rotation. With rotation 90 and scaleX 2, la is about 0 and lc is 2, so
        // the bone's x axis points along the parent's y at double length.
        float la = cs * b.scaleX, lb = -sn * b.scaleY, lc = sn * b.scaleX, ld = cs * b.scaleY;
        int parent = b.ParentIndex();
        if (parent < 0) {
            // Skeleton scale multiplies whole rows, so it acts in the owner's space after the
            // bone's own rotation. With x 10, scaleX -1 and a root bone at x 3, the bone lands at
            // 7.
            b.m_a = la * scaleX;
            b.m_b = lb * scaleX;
            b.m_c = lc * scaleY;
            b.m_d = ld * scaleY;
            b.m_worldX = x + b.x * scaleX;
            b.m_worldY = y + b.y * scaleY;
        } else {
            const Bone& p = m_bones[size_t(parent)];
            b.m_a = p.m_a * la + p.m_b * lc;
            b.m_b = p.m_a * lb + p.m_b * ld;
            b.m_c = p.m_c * la + p.m_d * lc;
            b.m_d = p.m_c * lb + p.m_d * ld;
            b.m_worldX = p.m_a * b.x + p.m_b * b.y + p.m_worldX;
            b.m_worldY = p.m_c * b.x + p.m_d * b.y + p.m_worldY;
        }
    }
}

std::vector<Vec2> Skeleton::AttachmentWorldVertices(std::string_view slotName,
                                                    std::string_view attachmentName) const {
    const Slot* slot = FindSlot(slotName);
    if (!slot)
        return {};
    auto a = GetAttachment(slot->Index(), attachmentName);
    if (!a) {
        WarnMissing("attachment", std::string(slotName) + "/" + std::string(attachmentName));
        return {};
    }
    // Vertices are local to the slot's bone and use its last computed world transform. The named
    // attachment need not be the one the slot shows.
    const Bone& bone = m_bones[size_t(slot->BoneIndex())];
    std::vector<Vec2> out;
    out.reserve(a->vertices.size());
    for (Vec2 v : a->vertices)
        out.push_back(bone.LocalToWorld(v));
    return out;
}

} // namespace platform
