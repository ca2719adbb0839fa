/*
 * Forwards every skeleton asset call to one content cache tied to the skeletons folder, with
 * SkeletonData::LoadFile as its reader.
 */
#include "platform/anim/SkeletonAssets.h"

#include "platform/asset/ContentFileCache.h"

namespace platform {
namespace {
// A named constexpr array, because a string literal cannot be a template argument itself.
constexpr char kFolder[] = "skeletons";
using Cache = ContentFileCache<SkeletonData, kFolder>;
} // namespace

std::string SkeletonAssets::NameOf(std::string_view address) { return Cache::NameOf(address); }
std::shared_ptr<const SkeletonData> SkeletonAssets::Load(std::string_view address) {
    return Cache::Load(address, &SkeletonData::LoadFile);
}
void SkeletonAssets::Register(std::string_view address, std::shared_ptr<const SkeletonData> data) {
    Cache::Register(address, std::move(data));
}
void SkeletonAssets::Clear() { Cache::Clear(); }

} // namespace platform
