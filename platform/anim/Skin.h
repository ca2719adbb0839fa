#pragma once
// A named set of attachments per slot: "default" plus outfits such as "red". Skins compose: a character's
// look is a new skin made of several named ones, later additions winning per slot and attachment name.
#include "platform/anim/Attachment.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Skin {
public:
    explicit Skin(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }

    void SetAttachment(int slotIndex, const std::string& name, std::shared_ptr<const Attachment> attachment);
    // Null when this skin has no attachment of that name for the slot.
    std::shared_ptr<const Attachment> GetAttachment(int slotIndex, std::string_view name) const;
    // Copies every attachment of `other` into this skin; on the same slot and name `other` wins.
    void AddSkin(const Skin& other);

    // Attachments of one slot by name (empty map for a slot this skin does not cover).
    const std::map<std::string, std::shared_ptr<const Attachment>, std::less<>>&
    SlotAttachments(int slotIndex) const;
    size_t SlotCount() const { return m_bySlot.size(); }
    size_t AttachmentCount() const;

private:
    std::string m_name;
    std::vector<std::map<std::string, std::shared_ptr<const Attachment>, std::less<>>> m_bySlot;
};

} // namespace platform
