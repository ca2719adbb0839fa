#pragma once
// Sprites by name: content/sprites/<name>.png when that file exists. A name without a PNG is not an error:
// the renderers draw a plain rectangle in its place until the art arrives.
#include <string>
#include <string_view>

#include "platform/render/Renderer.h"

namespace platform {

class SpriteAssets {
public:
    // The PNG path of a sprite name, or "" when there is none (looked up once per name).
    static const std::string& PathOf(std::string_view name);
    // The sprite's texture on this renderer; 0 when the name has no PNG or it cannot be read.
    static TextureId Texture(Renderer& renderer, std::string_view name);
    // The folder searched (content/sprites by default); clears the cache.
    static void SetFolder(std::string folder);
    static void ResetForTests();
};

} // namespace platform
