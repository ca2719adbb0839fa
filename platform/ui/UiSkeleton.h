#pragma once
// One posed skeleton with its animation tracks, as an interface graphic drives it. Kept apart from the
// component headers so the skeleton runtime's headers are included in one translation unit of their own.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace platform {

class AnimationState;
class Skeleton;
class SkeletonData;

// A slot's shape after posing: skeleton-space corners, colour and triangles (indices into the corners).
struct UiSkeletonPolygon {
    std::vector<Vec2> vertices;
    Color color;
    std::vector<int> triangles;
};

class UiSkeleton {
public:
    UiSkeleton(std::shared_ptr<const SkeletonData> data, const std::string& skin,
               const std::string& animation, bool loop);
    ~UiSkeleton();
    UiSkeleton(const UiSkeleton&) = delete;
    UiSkeleton& operator=(const UiSkeleton&) = delete;

    Skeleton& skeleton() { return *m_skeleton; }
    AnimationState& state() { return *m_state; }
    // Advances the tracks by dt seconds and poses the skeleton.
    void Update(float dt);
    // The visible shapes back to front, world transforms updated first.
    void Build(std::vector<UiSkeletonPolygon>& out);

    // Reads a skeleton file once per path (null, logged, when it cannot be read).
    static std::shared_ptr<const SkeletonData> LoadCached(const std::string& path);

private:
    std::unique_ptr<Skeleton> m_skeleton;
    std::unique_ptr<AnimationState> m_state;
};

} // namespace platform
