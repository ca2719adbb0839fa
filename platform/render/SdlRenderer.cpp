#include "platform/render/SdlRenderer.h"

#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

namespace platform {

static_assert(sizeof(SDL_Color) == 4);
static_assert(offsetof(ScreenVertex, r) == 2 * sizeof(float) &&
                  offsetof(ScreenVertex, u) == offsetof(ScreenVertex, r) + 4,
              "ScreenVertex is read by SDL_RenderGeometryRaw with strides");

namespace {

// Text textures unused for this many frames are dropped (changing texts such as timers would pile up).
constexpr int TEXT_CACHE_FRAMES = 120;
constexpr int TEXT_CACHE_SWEEP_EVERY = 60;
// Picture rasters unused this long are dropped: a zoom or a resize leaves rasters of sizes no longer drawn.
constexpr int PICTURE_CACHE_FRAMES = 600;

const char* const FONT_CANDIDATES[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/local/share/fonts/DejaVuSans.ttf",
};

bool Readable(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

SDL_BlendMode ToSdl(BlendMode mode) {
    switch (mode) {
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
        return SDL_BLENDMODE_MUL;
    case BlendMode::Alpha:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

int ToTtfAlign(TextAlign align) {
    switch (align) {
    case TextAlign::Center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Left:
        break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

} // namespace

struct SdlRenderer::Impl {
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::string path;
    };
    struct TextRun {
        SDL_Texture* texture = nullptr; // null when the text could not be rasterised
        int width = 0, height = 0;
        int lastFrame = 0;
    };

    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr; // the off-screen target, owned; null on a window
    bool ttfStarted = false;
    std::string fontPath;
    std::unordered_map<int, TTF_Font*> fonts; // by pixel size
    std::unordered_map<std::string, TextRun> texts;
    std::unordered_map<TextureId, Texture> textures;
    std::unordered_map<std::string, TextureId> byPath;
    struct PictureRaster {
        TextureId id = 0;
        int lastFrame = 0;
    };
    std::unordered_map<std::string, PictureRaster> pictures; // by "path@width"
    TextureId nextTexture = 1;
    int frame = 0;
    // SDL's software renderer turns uniformly coloured axis-aligned quads into rectangle fills that drop
    // additive and multiply blending, so there untextured geometry in those modes goes one triangle a call.
    bool splitBlendedTriangles = false;

    ~Impl() {
        ClearText();
        for (auto& [id, t] : textures)
            SDL_DestroyTexture(t.texture);
        if (ttfStarted)
            TTF_Quit();
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
    }

    void ClearText() {
        for (auto& [key, run] : texts)
            if (run.texture)
                SDL_DestroyTexture(run.texture);
        texts.clear();
        for (auto& [size, font] : fonts)
            TTF_CloseFont(font);
        fonts.clear();
    }

    TTF_Font* Font(int pixels) {
        if (!ttfStarted)
            return nullptr;
        if (auto it = fonts.find(pixels); it != fonts.end())
            return it->second;
        if (!Readable(fontPath)) {
            Log::Once(
                "render.font-missing", LogLevel::Warn, "render",
                "no font at \"{0}\" (set EMBERFALL_FONT or install fonts-dejavu-core): text is not drawn",
                fontPath);
            return nullptr;
        }
        TTF_Font* font = TTF_OpenFont(fontPath.c_str(), pixels);
        if (!font) {
            Log::Once("render.font-open", LogLevel::Warn, "render",
                      "font {0} not opened: {1}; text is not drawn", fontPath, TTF_GetError());
            return nullptr;
        }
        fonts[pixels] = font;
        return font;
    }

    // The cached texture of `text` at `pixels`, rasterised in white so any colour can modulate it.
    TextRun* Run(std::string_view text, int pixels, int wrap, TextAlign align) {
        // A single unwrapped line looks the same whatever the alignment: one texture serves all three.
        bool multiline = wrap > 0 || text.find('\n') != std::string_view::npos;
        if (!multiline)
            align = TextAlign::Left;
        std::string key;
        key.reserve(text.size() + 16);
        key.append(text).push_back('\0');
        key.append(std::to_string(pixels)).push_back(':');
        key.append(std::to_string(wrap)).push_back(':');
        key.push_back(static_cast<char>('0' + static_cast<int>(align)));
        if (auto it = texts.find(key); it != texts.end()) {
            it->second.lastFrame = frame;
            return it->second.texture ? &it->second : nullptr;
        }
        TTF_Font* font = Font(pixels);
        if (!font)
            return nullptr;
        std::string str(text);
        SDL_Surface* glyphs = nullptr;
        const SDL_Color white{255, 255, 255, 255};
        if (!multiline) {
            glyphs = TTF_RenderUTF8_Blended(font, str.c_str(), white);
        } else {
            TTF_SetFontWrappedAlign(font, ToTtfAlign(align));
            glyphs = TTF_RenderUTF8_Blended_Wrapped(font, str.c_str(), white, static_cast<Uint32>(wrap));
        }
        TextRun run;
        run.lastFrame = frame;
        if (glyphs) {
            run.texture = SDL_CreateTextureFromSurface(renderer, glyphs);
            run.width = glyphs->w;
            run.height = glyphs->h;
            SDL_FreeSurface(glyphs);
            if (run.texture)
                SDL_SetTextureScaleMode(run.texture, SDL_ScaleModeLinear);
        }
        if (!run.texture)
            Log::Once("render.text-raster", LogLevel::Warn, "render", "text \"{0}\" not rasterised: {1}", str,
                      SDL_GetError());
        auto& stored = texts[std::move(key)] = run;
        return stored.texture ? &stored : nullptr;
    }

    void SweepText() {
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastFrame > TEXT_CACHE_FRAMES) {
                if (it->second.texture)
                    SDL_DestroyTexture(it->second.texture);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }

    TextureId Add(SDL_Texture* texture, std::string path) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        Texture t{texture, 0, 0, std::move(path)};
        SDL_QueryTexture(texture, nullptr, nullptr, &t.width, &t.height);
        TextureId id = nextTexture++;
        if (!t.path.empty())
            byPath[t.path] = id;
        textures[id] = std::move(t);
        return id;
    }

    void SweepPictures() {
        for (auto it = pictures.begin(); it != pictures.end();) {
            if (frame - it->second.lastFrame > PICTURE_CACHE_FRAMES) {
                if (auto t = textures.find(it->second.id); t != textures.end()) {
                    SDL_DestroyTexture(t->second.texture);
                    textures.erase(t);
                }
                it = pictures.erase(it);
            } else {
                ++it;
            }
        }
    }

    bool IsSoftware() const {
        SDL_RendererInfo info{};
        return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }

    PixelSize OutputSize() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return {w, h};
    }
};

// --- Creation ------------------------------------------------------------------------------------------

namespace {
std::unique_ptr<SdlRenderer::Impl> StartImpl(SDL_Renderer* renderer, SDL_Surface* surface) {
    auto impl = std::make_unique<SdlRenderer::Impl>();
    impl->renderer = renderer;
    impl->surface = surface;
    if (TTF_Init() == 0)
        impl->ttfStarted = true;
    else
        Log::Warn("render", "SDL_ttf did not start: {0}; text is not drawn", TTF_GetError());
    impl->fontPath = SdlRenderer::DefaultFontPath();
    impl->splitBlendedTriangles = impl->IsSoftware();
    return impl;
}
} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, bool accelerated, bool vsync) {
    Uint32 flags = (accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE) |
                   (vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer && accelerated) {
        Log::Warn("render", "accelerated renderer not available ({0}); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Error("render", "no renderer for the window: {0}", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    Log::Info("render", "renderer {0}", info.name ? info.name : "?");
    auto impl = StartImpl(renderer, nullptr);
    PixelSize size = impl->OutputSize();
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl), size));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(PixelSize size) {
    if (size.width <= 0 || size.height <= 0) {
        Log::Error("render", "off-screen surface of {0}x{1} pixels is not possible", size.width, size.height);
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error("render", "off-screen surface not created: {0}", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error("render", "software renderer not created: {0}", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(StartImpl(renderer, surface), size));
}

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl, PixelSize size)
    : Renderer(size), m_impl(std::move(impl)) {}

SdlRenderer::~SdlRenderer() = default;

// --- Settings ------------------------------------------------------------------------------------------

std::string SdlRenderer::DefaultFontPath() {
    if (const char* env = std::getenv("EMBERFALL_FONT"); env && Readable(env))
        return env;
    for (const char* path : FONT_CANDIDATES)
        if (Readable(path))
            return path;
    return {};
}

void SdlRenderer::SetFontPath(std::string path) {
    m_impl->ClearText();
    m_impl->fontPath = std::move(path);
}

const std::string& SdlRenderer::FontPath() const {
    return m_impl->fontPath;
}

bool SdlRenderer::FontHasGlyphs(std::string_view utf8) {
    TTF_Font* font = m_impl->Font(16);
    if (!font)
        return false;
    std::string str(utf8);
    // UTF-32 in this machine's byte order, zero-terminated (the terminator is converted too).
    const char* utf32 = SDL_BYTEORDER == SDL_LIL_ENDIAN ? "UTF-32LE" : "UTF-32BE";
    auto* codePoints =
        reinterpret_cast<Uint32*>(SDL_iconv_string(utf32, "UTF-8", str.c_str(), str.size() + 1));
    if (!codePoints)
        return false;
    bool all = true;
    for (const Uint32* cp = codePoints; *cp && all; ++cp)
        all = *cp == '\n' || TTF_GlyphIsProvided32(font, *cp);
    SDL_free(codePoints);
    return all;
}

void SdlRenderer::RefreshScreenSize() {
    SetScreenSize(m_impl->OutputSize());
}

bool SdlRenderer::IsOffscreen() const {
    return m_impl->surface != nullptr;
}

int SdlRenderer::CachedTextCount() const {
    return static_cast<int>(m_impl->texts.size());
}

SDL_Renderer* SdlRenderer::Handle() const {
    return m_impl->renderer;
}

// --- Screenshots and textures --------------------------------------------------------------------------

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    PixelSize size = m_impl->OutputSize();
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        Log::Error("render", "screenshot {0} not written: {1}", path, SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(m_impl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                   shot->pitch) == 0;
    if (ok) {
        // The screen is opaque whatever alpha the clear colour had.
        for (int y = 0; y < shot->h; ++y) {
            auto* row = static_cast<Uint8*>(shot->pixels) + static_cast<std::ptrdiff_t>(y) * shot->pitch;
            for (int x = 0; x < shot->w; ++x)
                row[x * 4 + 3] = 255;
        }
        std::error_code ec;
        auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty())
            std::filesystem::create_directories(parent, ec);
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok)
        Log::Error("render", "screenshot {0} not written: {1}", path, SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

TextureId SdlRenderer::LoadTexture(const std::string& path) {
    if (auto it = m_impl->byPath.find(path); it != m_impl->byPath.end())
        return it->second;
    SDL_Texture* texture = IMG_LoadTexture(m_impl->renderer, path.c_str());
    if (!texture) {
        Log::Warn("render", "texture {0} not loaded: {1}", path, IMG_GetError());
        return 0;
    }
    return m_impl->Add(texture, path);
}

TextureId SdlRenderer::CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Warn("render", "texture of {0}x{1} not created: {2} bytes given", width, height, rgba.size());
        return 0;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(m_impl->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture || SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4) != 0) {
        Log::Warn("render", "texture of {0}x{1} not created: {2}", width, height, SDL_GetError());
        if (texture)
            SDL_DestroyTexture(texture);
        return 0;
    }
    return m_impl->Add(texture, {});
}

TextureId SdlRenderer::LoadPicture(const std::string& path, int width) {
    std::string key = path + "@" + std::to_string(width);
    if (auto it = m_impl->pictures.find(key); it != m_impl->pictures.end()) {
        it->second.lastFrame = m_impl->frame;
        return it->second.id;
    }
    SDL_Surface* raster = nullptr;
    if (width > 0) {
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            raster = IMG_LoadSizedSVG_RW(file, width, 0);
            SDL_RWclose(file);
        }
    }
    SDL_Texture* texture = raster ? SDL_CreateTextureFromSurface(m_impl->renderer, raster) : nullptr;
    if (raster)
        SDL_FreeSurface(raster);
    if (!texture) {
        Log::Warn("render", "picture {0} not rasterised at {1} pixels wide: {2}", path, width,
                  width > 0 ? IMG_GetError() : "no width");
        return 0;
    }
    // Kept out of byPath: one file has a raster per width.
    TextureId id = m_impl->Add(texture, {});
    m_impl->pictures.emplace(std::move(key), Impl::PictureRaster{id, m_impl->frame});
    return id;
}

int SdlRenderer::CachedPictureCount() const {
    return static_cast<int>(m_impl->pictures.size());
}

PixelSize SdlRenderer::TextureSize(TextureId texture) const {
    auto it = m_impl->textures.find(texture);
    return it == m_impl->textures.end() ? PixelSize{} : PixelSize{it->second.width, it->second.height};
}

void SdlRenderer::DestroyTexture(TextureId texture) {
    auto it = m_impl->textures.find(texture);
    if (it == m_impl->textures.end())
        return;
    if (!it->second.path.empty())
        m_impl->byPath.erase(it->second.path);
    std::erase_if(m_impl->pictures, [texture](const auto& entry) { return entry.second.id == texture; });
    SDL_DestroyTexture(it->second.texture);
    m_impl->textures.erase(it);
}

// --- Backend -------------------------------------------------------------------------------------------

void SdlRenderer::BackendBegin(Color clear) {
    RefreshScreenSize();
    SDL_SetRenderDrawColor(m_impl->renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b),
                           ToByte(clear.a));
    SDL_RenderClear(m_impl->renderer);
}

void SdlRenderer::BackendEnd() {
    SDL_RenderPresent(m_impl->renderer);
    if (++m_impl->frame % TEXT_CACHE_SWEEP_EVERY == 0) {
        m_impl->SweepText();
        m_impl->SweepPictures();
    }
}

void SdlRenderer::BackendSetClip(const Rect* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(m_impl->renderer, nullptr);
        return;
    }
    SDL_Rect r{static_cast<int>(clip->x), static_cast<int>(clip->y), static_cast<int>(clip->width),
               static_cast<int>(clip->height)};
    SDL_RenderSetClipRect(m_impl->renderer, &r);
}

void SdlRenderer::BackendTriangles(const std::vector<ScreenVertex>& vertices, const std::vector<int>& indices,
                                   TextureId texture, BlendMode blend) {
    SDL_Texture* sdlTexture = nullptr;
    if (texture != 0) {
        auto it = m_impl->textures.find(texture);
        if (it == m_impl->textures.end()) {
            Log::Once("render.texture-unknown", LogLevel::Warn, "render",
                      "texture id {0} is not loaded; not drawn", texture);
            return;
        }
        sdlTexture = it->second.texture;
        SDL_SetTextureBlendMode(sdlTexture, ToSdl(blend));
    }
    SDL_SetRenderDrawBlendMode(m_impl->renderer, ToSdl(blend));
    constexpr int stride = sizeof(ScreenVertex);
    const ScreenVertex& first = vertices.front();
    auto submit = [&](const int* triangleIndices, int count) {
        SDL_RenderGeometryRaw(m_impl->renderer, sdlTexture, &first.x, stride,
                              reinterpret_cast<const SDL_Color*>(&first.r), stride,
                              sdlTexture ? &first.u : nullptr, stride, static_cast<int>(vertices.size()),
                              triangleIndices, count, sizeof(int));
    };
    int count = static_cast<int>(indices.size());
    if (!sdlTexture && blend != BlendMode::Alpha && m_impl->splitBlendedTriangles) {
        for (int i = 0; i + 2 < count; i += 3)
            submit(indices.data() + i, 3);
    } else {
        submit(indices.data(), count);
    }
}

void SdlRenderer::BackendText(std::string_view text, Vec2 anchor, int pixelSize, float scale, Color color,
                              TextAlign align, int wrapPixels, BlendMode blend) {
    Impl::TextRun* run = m_impl->Run(text, pixelSize, wrapPixels, align);
    if (!run)
        return;
    float w = static_cast<float>(run->width) * scale, h = static_cast<float>(run->height) * scale;
    float x = anchor.x - (align == TextAlign::Center ? w / 2 : align == TextAlign::Right ? w : 0);
    SDL_FRect dst{x, anchor.y - h / 2, w, h};
    SDL_SetTextureColorMod(run->texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(run->texture, ToByte(color.a));
    SDL_SetTextureBlendMode(run->texture, ToSdl(blend));
    SDL_RenderCopyF(m_impl->renderer, run->texture, nullptr, &dst);
}

Vec2 SdlRenderer::BackendMeasureText(std::string_view text, int pixelSize, int wrapPixels) {
    Impl::TextRun* run = m_impl->Run(text, pixelSize, wrapPixels, TextAlign::Left);
    if (!run)
        return {};
    return {static_cast<float>(run->width), static_cast<float>(run->height)};
}

} // namespace platform
