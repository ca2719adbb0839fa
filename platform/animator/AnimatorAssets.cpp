/*
 * Binds the generic content file cache to animator graphs, with AnimatorData::LoadFile as the
 * loader passed on each load.
 */
#include "platform/animator/AnimatorAssets.h"

#include "platform/asset/ContentFileCache.h"

namespace platform {
namespace {
// A named array because a string literal cannot be a template argument.
constexpr char kFolder[] = "animators";
using Cache = ContentFileCache<AnimatorData, kFolder>;
} // namespace

std::string AnimatorAssets::NameOf(std::string_view address) { return Cache::NameOf(address); }
std::shared_ptr<const AnimatorData> AnimatorAssets::Load(std::string_view address) {
    return Cache::Load(address, &AnimatorData::LoadFile);
}
void AnimatorAssets::Register(std::string_view address, std::shared_ptr<const AnimatorData> data) {
    Cache::Register(address, std::move(data));
}
void AnimatorAssets::Clear() { Cache::Clear(); }

} // namespace platform
