/*
 * Answers name lookups over a loaded skeleton, composes skins and hands a file's text to Parse.
 * Lookups scan in order and give the first match. Bone, slot, animation and event pointers lead
 * into this object's vectors, so they are good only while it lives.
 */
#include "platform/anim/SkeletonData.h"

#include "platform/log/Log.h"

#include <fstream>
#include <sstream>

namespace platform {
namespace {
template <class T> int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name)
            return int(i);
    return -1;
}
} // namespace

int SkeletonData::FindBoneIndex(std::string_view n) const {
    return IndexByName(bones, n);
}
int SkeletonData::FindSlotIndex(std::string_view n) const {
    return IndexByName(slots, n);
}

const BoneData* SkeletonData::FindBone(std::string_view n) const {
    int i = FindBoneIndex(n);
    return i < 0 ? nullptr : &bones[size_t(i)];
}

const SlotData* SkeletonData::FindSlot(std::string_view n) const {
    int i = FindSlotIndex(n);
    return i < 0 ? nullptr : &slots[size_t(i)];
}

// Skins sit behind pointers and give their name through a method, so IndexByName does not fit. The
// shared pointer returned keeps the skin alive by itself.
std::shared_ptr<const Skin> SkeletonData::FindSkin(std::string_view n) const {
    for (const auto& skin : skins)
        if (skin->Name() == n)
            return skin;
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view n) const {
    int i = IndexByName(animations, n);
    return i < 0 ? nullptr : &animations[size_t(i)];
}

const EventData* SkeletonData::FindEvent(std::string_view n) const {
    int i = IndexByName(events, n);
    return i < 0 ? nullptr : &events[size_t(i)];
}

// An unknown name costs only its own share: if no name is known the result is an empty skin, not
// null.
std::shared_ptr<Skin> SkeletonData::ComposeSkin(std::string skinName,
                                                const std::vector<std::string>& skinNames) const {
    auto out = std::make_shared<Skin>(std::move(skinName));
    for (const std::string& n : skinNames) {
        auto skin = FindSkin(n);
        if (!skin) {
            Log::Warn("anim", "skeleton '{0}' has no skin '{1}'; left out of '{2}'", name, n, out->Name());
            continue;
        }
        out->AddSkin(*skin);
    }
    return out;
}

std::shared_ptr<const SkeletonData> SkeletonData::LoadFile(const std::string& path) {
    // Binary mode hands the bytes to the parser as stored, without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("anim", "{0}: cannot open the skeleton file", path);
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The path is also the source name, so it appears in error lines and becomes the skeleton's
    // name when the file gives none.
    return Parse(text.str(), path);
}

} // namespace platform
