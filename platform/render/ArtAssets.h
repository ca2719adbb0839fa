#pragma once
// The game's pictures by address: "hero/head-1" is content/art/hero/head-1.svg (a .png beside it serves
// when there is no .svg). Pictures are vector art, rasterised at the size they are drawn at: a request
// names the screen pixels the picture covers, and the raster width is rounded up to a step of a small
// geometric ladder so a zoom does not rasterise every frame. An address without a file logs one line
// naming it and its path; the caller then draws its plain shape.
#include <string>
#include <string_view>

#include "platform/render/Renderer.h"

namespace platform {

struct Picture {
    TextureId texture = 0;
    PixelSize natural; // the picture's own size in its pixels (the SVG's width and height)
    explicit operator bool() const { return texture != 0; }
};

class ArtAssets {
public:
    // The file of an address, or "" when there is none (looked up once per address; the first miss logs).
    static const std::string& PathOf(std::string_view address);
    // The picture's own size, zero when the address has no file or the file has no size.
    static PixelSize NaturalSize(std::string_view address);
    // The picture drawn over `pixels` (screen pixels, either order of magnitude; negative flips count as
    // their size). No texture when the address is empty, has no file or does not rasterise.
    static Picture Get(Renderer& renderer, std::string_view address, Vec2 pixels);
    // Width the picture is rasterised at to cover `pixels` without visible blur.
    static int RasterWidth(PixelSize natural, Vec2 pixels);
    // width and height of an SVG file's root element (px units); zero when it has none.
    static PixelSize SvgSize(const std::string& path);

    // The folder searched (content/art by default); clears the caches.
    static void SetFolder(std::string folder);
    static const std::string& Folder();
    static void ResetForTests();
};

} // namespace platform
