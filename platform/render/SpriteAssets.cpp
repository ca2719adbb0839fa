/*
 * Turns a sprite name into a texture handle, falling back to the picture's natural size.
 */
#include "platform/render/SpriteAssets.h"

#include "platform/render/ArtAssets.h"

namespace platform {

TextureId SpriteAssets::Texture(Renderer& renderer, std::string_view name, Vec2 pixels) {
    if (name.empty())
        return 0;
    // One positive component is enough to count as a given size.
    if (!(pixels.x > 0 || pixels.y > 0)) {
        const PixelSize natural = ArtAssets::NaturalSize(name);
        pixels = {float(natural.width), float(natural.height)};
    }
    return ArtAssets::Get(renderer, name, pixels).texture;
}

} // namespace platform
