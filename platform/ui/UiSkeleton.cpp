/*
 * Poses one skeleton from its animation tracks and turns it into plain polygons for an interface
 * graphic. The constructor and Update only apply the pose; Build computes the world transforms
 * itself before reading shapes, so it can follow either. LoadCached lets instances share one copy
 * of the skeleton data.
 */
#include "platform/ui/UiSkeleton.h"

#include <map>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/SkeletonDrawList.h"

namespace platform {

UiSkeleton::UiSkeleton(std::shared_ptr<const SkeletonData> data, const std::string& skin,
                       const std::string& animation, bool loop)
    : m_skeleton(std::make_unique<Skeleton>(data)), m_state(std::make_unique<AnimationState>(data)) {
    if (!skin.empty())
        m_skeleton->SetSkin(skin);
    m_skeleton->SetSlotsToSetupPose();
    if (!animation.empty())
        m_state->SetAnimation(0, animation, loop);
    // Applied at once, so a draw before the first Update already shows the starting animation's
    // pose.
    m_state->Apply(*m_skeleton);
}

UiSkeleton::~UiSkeleton() = default;

void UiSkeleton::Update(float dt) {
    m_state->Update(dt);
    m_state->Apply(*m_skeleton);
}

void UiSkeleton::Build(std::vector<UiSkeletonPolygon>& out) {
    m_skeleton->UpdateWorldTransform();
    for (const DrawPolygon& p : BuildDrawList(*m_skeleton)) {
        UiSkeletonPolygon q;
        q.vertices = p.vertices;
        q.color = p.color;
        bool valid = true;
        // A single index beyond the corners drops the whole polygon, as does having fewer than
        // three indices.
        for (uint16_t i : p.Triangles()) {
            valid = valid && i < p.vertices.size();
            q.triangles.push_back(int(i));
        }
        if (valid && q.triangles.size() >= 3)
            out.push_back(std::move(q));
    }
}

std::shared_ptr<const SkeletonData> UiSkeleton::LoadCached(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    auto data = SkeletonData::LoadFile(path);
    // A failed load is stored as null too, so a missing file is not tried again while the process
    // runs.
    cache.emplace(path, data);
    return data;
}

} // namespace platform
