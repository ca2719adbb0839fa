/*
 * Turns a posed skeleton into coloured world-space polygons. AppendDrawList walks the slots in
 * order, drops those with nothing to show and moves each remaining shape's corners through its
 * slot's bone. BuildDrawList does the same into a fresh list.
 */
#include "platform/anim/SkeletonDrawList.h"

#include "platform/anim/Skeleton.h"

#include <algorithm>

namespace platform {

Color DrawColor(Color tint, Color slot, Color attachment, Color fill, float fillPhase) {
    Color c = tint * slot * attachment;
    const float p = std::clamp(fillPhase, 0.0f, 1.0f);
    // With c.r at 0.2, fill.r at 1 and p at 0.5, red becomes 0.2 + 0.8 * 0.5 = 0.6.
    c.r += (fill.r - c.r) * p;
    c.g += (fill.g - c.g) * p;
    c.b += (fill.b - c.b) * p;
    return c;
}

void AppendDrawList(const Skeleton& skeleton, std::vector<DrawPolygon>& out) {
    const auto& bones = skeleton.Bones();
    for (const Slot& slot : skeleton.Slots()) {
        const Attachment* a = slot.GetAttachment();
        if (!a || !a->IsVisible() || a->triangles.empty())
            continue;
        Color c = DrawColor(skeleton.color, slot.color, a->color, skeleton.fillColor, skeleton.fillPhase);
        // This tests the combined alpha, so a zero in the tint, the slot or the attachment is
        // enough.
        if (c.a <= 0)
            continue;
        const Bone& bone = bones[size_t(slot.BoneIndex())];
        DrawPolygon p;
        p.vertices.reserve(a->vertices.size());
        for (Vec2 v : a->vertices)
            p.vertices.push_back(bone.LocalToWorld(v));
        p.color = c;
        p.attachment = slot.AttachmentPointer();
        p.slot = slot.Index();
        out.push_back(std::move(p));
    }
}

std::vector<DrawPolygon> BuildDrawList(const Skeleton& skeleton) {
    std::vector<DrawPolygon> out;
    AppendDrawList(skeleton, out);
    return out;
}

} // namespace platform
