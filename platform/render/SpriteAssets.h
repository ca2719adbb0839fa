#pragma once
// Sprites by name for code that only needs a texture at the picture's own size (particles): a thin door
// onto ArtAssets, which resolves the name and logs a missing one.
#include <string_view>

#include "platform/render/Renderer.h"

namespace platform {

class SpriteAssets {
public:
    // The picture's texture rasterised at its own size, or at `pixels` when given; 0 without a picture.
    static TextureId Texture(Renderer& renderer, std::string_view name, Vec2 pixels = {});
};

} // namespace platform
