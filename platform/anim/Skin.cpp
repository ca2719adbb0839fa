/*
 * Stores shared attachments in a table indexed by slot, with a map by name in each entry.
 * SetAttachment grows the table on demand, and reads outside it give null or an empty map. AddSkin
 * goes through SetAttachment, so both skins end up sharing the same attachment objects.
 */
#include "platform/anim/Skin.h"

namespace platform {

void Skin::SetAttachment(int slotIndex, const std::string& name,
                         std::shared_ptr<const Attachment> attachment) {
    if (slotIndex < 0 || !attachment)
        return;
    // Setting slot 5 in an empty skin creates six maps; 0 to 4 stay empty but count in
    // SlotCount().
    if (size_t(slotIndex) >= m_bySlot.size())
        m_bySlot.resize(size_t(slotIndex) + 1);
    m_bySlot[size_t(slotIndex)][name] = std::move(attachment);
}

std::shared_ptr<const Attachment> Skin::GetAttachment(int slotIndex, std::string_view name) const {
    if (slotIndex < 0 || size_t(slotIndex) >= m_bySlot.size())
        return nullptr;
    const auto& slot = m_bySlot[size_t(slotIndex)];
    // The transparent std::less<> lets find take the string_view without building a string.
    auto it = slot.find(name);
    return it == slot.end() ? nullptr : it->second;
}

void Skin::AddSkin(const Skin& other) {
    if (&other == this)
        return;
    for (size_t slot = 0; slot < other.m_bySlot.size(); ++slot)
        for (const auto& [name, attachment] : other.m_bySlot[slot])
            SetAttachment(int(slot), name, attachment);
}

const std::map<std::string, std::shared_ptr<const Attachment>, std::less<>>&
Skin::SlotAttachments(int slotIndex) const {
    static const std::map<std::string, std::shared_ptr<const Attachment>, std::less<>> empty;
    if (slotIndex < 0 || size_t(slotIndex) >= m_bySlot.size())
        return empty;
    // This refers into the table, so do not hold it across a SetAttachment call that may grow the
    // table.
    return m_bySlot[size_t(slotIndex)];
}

size_t Skin::AttachmentCount() const {
    size_t n = 0;
    for (const auto& slot : m_bySlot)
        n += slot.size();
    return n;
}

} // namespace platform
