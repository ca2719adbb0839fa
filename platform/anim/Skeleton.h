#pragma once
// One posed instance of a skeleton kind: bones with local and world transforms, slots showing attachments
// from the current skin, and the per-instance tint and hit-flash state. Poses come from
// AnimationState::Apply; game code may override bones after that and before UpdateWorldTransform().
#include "platform/anim/SkeletonData.h"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Bone {
public:
    explicit Bone(const BoneData& data, int index) : m_data(&data), m_index(index) { SetToSetupPose(); }

    const BoneData& Data() const { return *m_data; }
    const std::string& Name() const { return m_data->name; }
    int Index() const { return m_index; }
    int ParentIndex() const { return m_data->parent; }

    // Local pose relative to the parent bone (skeleton units, degrees).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

    void SetLocalPosition(Vec2 p) {
        x = p.x;
        y = p.y;
    }
    Vec2 LocalPosition() const { return {x, y}; }
    void SetToSetupPose();

    // World values, valid after Skeleton::UpdateWorldTransform(). "World" is the space of the skeleton's
    // owner: the skeleton's x, y and scale (flip) are included.
    Vec2 WorldPosition() const { return {m_worldX, m_worldY}; }
    // Angle of the bone's x axis in degrees.
    float WorldRotation() const;
    float WorldScaleX() const;
    float WorldScaleY() const;
    // The 2x2 part of the world transform: world = [a b; c d] * local + position.
    float A() const { return m_a; }
    float B() const { return m_b; }
    float C() const { return m_c; }
    float D() const { return m_d; }

    Vec2 LocalToWorld(Vec2 local) const;
    // The zero vector when the bone is scaled to nothing.
    Vec2 WorldToLocal(Vec2 world) const;

private:
    friend class Skeleton;
    const BoneData* m_data;
    int m_index;
    float m_a = 1, m_b = 0, m_c = 0, m_d = 1, m_worldX = 0, m_worldY = 0;
};

class Slot {
public:
    Slot(const SlotData& data, int index) : color(data.color), m_data(&data), m_index(index) {}

    // Current colour (posed by animations), multiplied by the skeleton colour when drawn.
    Color color;

    const SlotData& Data() const { return *m_data; }
    const std::string& Name() const { return m_data->name; }
    int Index() const { return m_index; }
    int BoneIndex() const { return m_data->bone; }

    // The shown attachment; null when hidden or when no skin has the named one.
    const Attachment* GetAttachment() const { return m_attachment.get(); }
    const std::shared_ptr<const Attachment>& AttachmentPointer() const { return m_attachment; }
    const std::string& AttachmentName() const { return m_attachmentName; }

private:
    friend class Skeleton;
    const SlotData* m_data;
    int m_index;
    std::string m_attachmentName;
    std::shared_ptr<const Attachment> m_attachment;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    // Bones and slots point into the shared data; an instance is not copied, only owned.
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& Data() const { return *m_data; }
    const std::shared_ptr<const SkeletonData>& DataPointer() const { return m_data; }

    std::vector<Bone>& Bones() { return m_bones; }
    const std::vector<Bone>& Bones() const { return m_bones; }
    // In draw order, back to front.
    std::vector<Slot>& Slots() { return m_slots; }
    const std::vector<Slot>& Slots() const { return m_slots; }

    // Null, logged once per skeleton kind and name, when absent.
    Bone* FindBone(std::string_view name);
    const Bone* FindBone(std::string_view name) const;
    Slot* FindSlot(std::string_view name);
    const Slot* FindSlot(std::string_view name) const;

    // Switches to one of the data's skins. A missing name is logged and changes nothing.
    bool SetSkin(std::string_view name);
    // Switches to a composed skin (Skin::AddSkin, SkeletonData::ComposeSkin); null leaves only "default".
    // Slots keep their attachment names, now resolved in the new skin.
    void SetSkin(std::shared_ptr<const Skin> skin);
    const Skin* GetSkin() const { return m_skin.get(); }

    // An attachment by slot and name from the current skin, falling back to "default"; null when absent.
    std::shared_ptr<const Attachment> GetAttachment(int slotIndex, std::string_view name) const;
    std::shared_ptr<const Attachment> GetAttachment(std::string_view slotName, std::string_view name) const;
    // Shows the named attachment on a slot ("" hides it). A missing slot or attachment is logged and
    // changes nothing.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Colours and setup attachments of every slot.
    void SetSlotsToSetupPose();
    // Writes a sampled pose: bone locals, slot colours and the attachments it names.
    void ApplyPose(const SkeletonPose& pose);

    // Computes every bone's world transform from the local poses, parents first.
    void UpdateWorldTransform();

    // Outline of a slot's bounding-box (or any) attachment in world space, after UpdateWorldTransform().
    // Empty, logged, when the slot or attachment is missing.
    std::vector<Vec2> AttachmentWorldVertices(std::string_view slotName,
                                              std::string_view attachmentName) const;

    // Placement of the whole skeleton in its owner's space; a negative scaleX mirrors it (facing left).
    float x = 0, y = 0, scaleX = 1, scaleY = 1;
    void SetFlipX(bool flip) { scaleX = flip ? -std::abs(scaleX) : std::abs(scaleX); }
    bool FlipX() const { return scaleX < 0; }

    // Multiplies every slot colour; alpha 0 hides the skeleton.
    Color color;
    // Hit flash: drawn rgb = lerp(rgb, fillColor.rgb, fillPhase), alpha kept. Phase in 0..1.
    Color fillColor = Color::White();
    float fillPhase = 0;

private:
    void ShowAttachment(Slot& slot, const std::string& name);
    void WarnMissing(std::string_view what, std::string_view name) const;

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    std::shared_ptr<const Skin> m_skin;
};

} // namespace platform
