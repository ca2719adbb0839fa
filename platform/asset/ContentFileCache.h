#pragma once
// Designer data read once by name from content/<folder>/<name>.json and shared for the run. "hero",
// "<folder>/hero" and "<folder>/hero.json" name the same file; a missing or refused file is remembered as
// missing, so its loader logs it once.
#include <map>
#include "platform/util/ContentPaths.h"
#include <memory>
#include <string>
#include <string_view>

namespace platform {

template <class T, const char* Folder> class ContentFileCache {
public:
    using Loader = std::shared_ptr<const T> (*)(const std::string& path);

    static std::string NameOf(std::string_view address) {
        const std::string folder = std::string(Folder) + "/";
        constexpr std::string_view extension = ".json";
        if (address.starts_with(folder)) address.remove_prefix(folder.size());
        if (address.ends_with(extension)) address.remove_suffix(extension.size());
        return std::string(address);
    }
    static std::shared_ptr<const T> Load(std::string_view address, Loader load) {
        const std::string name = NameOf(address);
        if (name.empty()) return nullptr;
        auto& cache = Cache();
        if (auto it = cache.find(name); it != cache.end()) return it->second;
        auto data = load(std::string(platform::LooseContentDir()) + "/" + Folder + "/" + name + ".json");
        cache.emplace(name, data);
        return data;
    }
    // Puts data under a name (tests, tools); null forgets it.
    static void Register(std::string_view address, std::shared_ptr<const T> data) {
        const std::string name = NameOf(address);
        if (data) Cache()[name] = std::move(data);
        else Cache().erase(name);
    }
    static void Clear() { Cache().clear(); }

private:
    static std::map<std::string, std::shared_ptr<const T>, std::less<>>& Cache() {
        static auto* cache = new std::map<std::string, std::shared_ptr<const T>, std::less<>>();
        return *cache;
    }
};

} // namespace platform
