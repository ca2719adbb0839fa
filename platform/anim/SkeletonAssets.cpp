#include "platform/anim/SkeletonAssets.h"

#include <map>

namespace platform {
namespace {
std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache;
    return cache;
}
} // namespace

std::string SkeletonAssets::NameOf(std::string_view address) {
    constexpr std::string_view folder = "skeletons/";
    constexpr std::string_view extension = ".json";
    if (address.starts_with(folder))
        address.remove_prefix(folder.size());
    if (address.ends_with(extension))
        address.remove_suffix(extension.size());
    return std::string(address);
}

std::shared_ptr<const SkeletonData> SkeletonAssets::Load(std::string_view address) {
    const std::string name = NameOf(address);
    if (name.empty())
        return nullptr;
    auto& cache = Cache();
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    // LoadFile logs a missing or refused file; the miss is remembered so it is said once.
    auto data = SkeletonData::LoadFile(std::string(EMBERFALL_CONTENT_DIR) + "/skeletons/" + name + ".json");
    cache.emplace(name, data);
    return data;
}

void SkeletonAssets::Register(std::string_view address, std::shared_ptr<const SkeletonData> data) {
    const std::string name = NameOf(address);
    if (data)
        Cache()[name] = std::move(data);
    else
        Cache().erase(name);
}

void SkeletonAssets::Clear() {
    Cache().clear();
}

} // namespace platform
