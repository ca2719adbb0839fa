#include "platform/animator/AnimatorAssets.h"

#include <map>

namespace platform {
namespace {
std::map<std::string, std::shared_ptr<const AnimatorData>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorData>, std::less<>> cache;
    return cache;
}
} // namespace

std::string AnimatorAssets::NameOf(std::string_view address) {
    constexpr std::string_view folder = "animators/";
    constexpr std::string_view extension = ".json";
    if (address.starts_with(folder))
        address.remove_prefix(folder.size());
    if (address.ends_with(extension))
        address.remove_suffix(extension.size());
    return std::string(address);
}

std::shared_ptr<const AnimatorData> AnimatorAssets::Load(std::string_view address) {
    const std::string name = NameOf(address);
    if (name.empty())
        return nullptr;
    auto& cache = Cache();
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    auto data = AnimatorData::LoadFile(std::string(EMBERFALL_CONTENT_DIR) + "/animators/" + name + ".json");
    cache.emplace(name, data);
    return data;
}

void AnimatorAssets::Register(std::string_view address, std::shared_ptr<const AnimatorData> data) {
    const std::string name = NameOf(address);
    if (data)
        Cache()[name] = std::move(data);
    else
        Cache().erase(name);
}

void AnimatorAssets::Clear() {
    Cache().clear();
}

} // namespace platform
