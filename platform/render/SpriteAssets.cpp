#include "platform/render/SpriteAssets.h"
#include "platform/util/ContentPaths.h"

#include <filesystem>
#include <map>

namespace platform {
namespace {
struct SpriteCache {
    std::string folder = std::string(platform::LooseContentDir()) + "/sprites";
    std::map<std::string, std::string, std::less<>> paths;
};
SpriteCache& Cache() {
    static SpriteCache c;
    return c;
}
} // namespace

const std::string& SpriteAssets::PathOf(std::string_view name) {
    static const std::string none;
    if (name.empty())
        return none;
    SpriteCache& c = Cache();
    auto it = c.paths.find(name);
    if (it != c.paths.end())
        return it->second;
    std::filesystem::path p = std::filesystem::path(c.folder) / (std::string(name) + ".png");
    std::error_code ec;
    std::string found = std::filesystem::is_regular_file(p, ec) ? p.string() : std::string();
    return c.paths.emplace(std::string(name), std::move(found)).first->second;
}

TextureId SpriteAssets::Texture(Renderer& renderer, std::string_view name) {
    const std::string& path = PathOf(name);
    // The renderer keeps one texture per path, so asking again is a lookup.
    return path.empty() ? 0 : renderer.LoadTexture(path);
}

void SpriteAssets::SetFolder(std::string folder) {
    Cache().folder = std::move(folder);
    Cache().paths.clear();
}

void SpriteAssets::ResetForTests() {
    Cache() = SpriteCache{};
}

} // namespace platform
