/*
 * Answers the renderer's calls without drawing. Textures become an id with a size, texts go into a
 * list for the frame, and text sizes are estimated from character counts. Loads by path share one
 * id counter with created textures and remember their ids, so asking again gives the same one; id
 * 0 means failure.
 */
#include "platform/render/NullRenderer.h"

#include "platform/log/Log.h"
#include "platform/render/ArtAssets.h"

#include <SDL_image.h>

#include <algorithm>

namespace platform {

// The whole text has to match, not a part of it.
bool NullRenderer::DrewText(std::string_view text) const {
    return std::any_of(m_texts.begin(), m_texts.end(), [text](const DrawnText& t) { return t.text == text; });
}

bool NullRenderer::SaveScreenshot(const std::string& path) {
    Log::Warn("render", "screenshot {0} not written: this renderer draws nothing", path);
    return false;
}

TextureId NullRenderer::LoadTexture(const std::string& path) {
    if (auto it = m_byPath.find(path); it != m_byPath.end())
        return it->second;
    // The image is decoded only to learn its size and is freed below. A failure isn't remembered,
    // so the next request tries again and warns again.
    SDL_Surface* image = IMG_Load(path.c_str());
    if (!image) {
        Log::Warn("render", "texture {0} not loaded: {1}", path, IMG_GetError());
        return 0;
    }
    TextureId id = m_nextTexture++;
    m_textures[id] = {image->w, image->h};
    m_byPath[path] = id;
    SDL_FreeSurface(image);
    return id;
}

TextureId NullRenderer::LoadPicture(const std::string& path, int width) {
    // The width is part of the key, so one picture at two widths gives two textures with their own
    // sizes.
    const std::string key = path + "@" + std::to_string(width);
    if (auto it = m_byPath.find(key); it != m_byPath.end())
        return it->second;
    const PixelSize natural = ArtAssets::SvgSize(path);
    if (width <= 0 || natural.width <= 0 || natural.height <= 0) {
        Log::Warn("render", "picture {0} not loaded at {1} pixels wide", path, width);
        return 0;
    }
    TextureId id = m_nextTexture++;
    // Height follows the picture's proportions: 200 by 50 at width 100 gives 25. A very flat
    // picture still gets 1 pixel.
    m_textures[id] = {width, std::max(1, int(float(width) * float(natural.height) / float(natural.width)))};
    m_byPath[key] = id;
    return id;
}

TextureId NullRenderer::CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) {
    // Four bytes per pixel, so 2 by 2 needs 16; extra bytes are accepted. Widening to size_t
    // before multiplying keeps large sizes from overflowing int.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Warn("render", "texture of {0}x{1} not created: {2} bytes given", width, height, rgba.size());
        return 0;
    }
    TextureId id = m_nextTexture++;
    m_textures[id] = {width, height};
    return id;
}

PixelSize NullRenderer::TextureSize(TextureId texture) const {
    auto it = m_textures.find(texture);
    return it == m_textures.end() ? PixelSize{} : it->second;
}

void NullRenderer::BackendSetClip(const Rect* clip) {
    m_hasClip = clip != nullptr;
    // Copies the rectangle, as the pointer refers to an entry of the renderer's clip stack that a
    // pop removes.
    if (clip)
        m_clip = *clip;
}

void NullRenderer::BackendText(std::string_view text, Vec2 anchor, int pixelSize, float scale, Color color,
                               TextAlign align, int wrapPixels, BlendMode blend) {
    m_lastBlend = blend;
    // Stores the size as seen on screen, while the wrap width stays in unscaled font pixels, as it
    // was passed.
    m_texts.push_back(
        {std::string(text), anchor, static_cast<float>(pixelSize) * scale, color, align, wrapPixels});
}

// The result is in font pixels, before scaling. "ab", a line break and "cde" at size 20 make 2
// lines with 3 characters at most: 33 wide and 48 high.
Vec2 NullRenderer::BackendMeasureText(std::string_view text, int pixelSize, int wrapPixels) {
    int lines = 1, longest = 0, current = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((c & 0xC0) != 0x80) { // count code points, not UTF-8 continuation bytes
            longest = std::max(longest, ++current);
        }
    }
    float em = static_cast<float>(pixelSize);
    float width = 0.55f * em * static_cast<float>(longest);
    if (wrapPixels > 0 && width > static_cast<float>(wrapPixels)) {
        // Extra lines are reckoned from the longest line only: 33 wide at a wrap of 20 adds 1 line
        // and reports 20 as the width.
        lines += static_cast<int>(width / static_cast<float>(wrapPixels));
        width = static_cast<float>(wrapPixels);
    }
    return {width, 1.2f * em * static_cast<float>(lines)};
}

} // namespace platform
