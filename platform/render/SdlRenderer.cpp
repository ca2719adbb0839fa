#include "platform/render/SdlRenderer.h"

#include "platform/log/Log.h"
#include "platform/render/CoverageMask.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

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
// Copies of pictures resampled to the exact size a frame blits them at, dropped soon after a zoom moves on.
constexpr int RESAMPLED_CACHE_FRAMES = 60;
// The smallest fully opaque part of a picture that hides what lies below it (pixels).
constexpr int MIN_CORE_PIXELS = 8192;
// Pictures larger than this on screen keep the scaled blit instead of a resampled copy.
constexpr long long MAX_RESAMPLED_PIXELS = 2048LL * 2048LL;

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

// Whether every pixel of the surface is fully opaque (a surface without alpha always is).
bool IsOpaque(SDL_Surface* surface) {
    if (!surface->format->Amask)
        return true;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return false;
    bool opaque = true;
    for (int y = 0; y < rgba->h && opaque; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        for (int x = 0; x < rgba->w && opaque; ++x)
            opaque = row[size_t(x) * 4 + 3] == 255;
    }
    SDL_FreeSurface(rgba);
    return opaque;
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

// One screen-aligned rectangle of a mesh: its pixels, its texture part (texels, negative sizes flip) and
// its single colour.
struct ScreenQuad {
    SDL_FRect dst;
    float u0, v0, u1, v1; // texture coordinates at the rectangle's left/top and right/bottom edges
    ScreenVertex colour;
};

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
    // Copies of a raster with a colour already applied. SDL modulates texel by texel several times slower
    // than it copies, so an opaque picture drawn with one tint frame after frame (a darkened backdrop) is
    // copied from one of these instead.
    struct Tints {
        struct Tint {
            Uint32 rgb = 0;
            SDL_Texture* texture = nullptr;
            int lastFrame = 0;
        };
        std::vector<Tint> made;
        // The tint last asked for, and when: a copy is made only for a tint asked for two frames running, so
        // a fade that changes the tint every frame makes none.
        Uint32 askedRgb = 0;
        int askedFrame = -2;

        void Free() {
            for (Tint& t : made)
                SDL_DestroyTexture(t.texture);
            made.clear();
        }
        void Sweep(int frame) {
            std::erase_if(made, [frame](Tint& t) {
                const bool old = frame - t.lastFrame > RESAMPLED_CACHE_FRAMES;
                if (old)
                    SDL_DestroyTexture(t.texture);
                return old;
            });
        }
    };
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::string path;
        // Every texel fully opaque: drawn untinted it can be copied instead of blended.
        bool opaque = false;
        // Otherwise its large fully opaque parts (software path), which overwrite what is below them.
        std::vector<PixelRect> core;
        // The picture's raster, kept on the software path to resample it to the sizes it is drawn at.
        SDL_Surface* pixels = nullptr;
        Tints tints;
        // A picture asked for while nothing is rasterised: made from this file at this width when first
        // drawn (or measured).
        std::string picturePath;
        int pendingWidth = 0;
    };
    struct Resampled {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr; // its raster, for tinted copies
        int lastFrame = 0;
        std::vector<PixelRect> core; // as Texture::core
        Tints tints;

        void Free() {
            SDL_DestroyTexture(texture);
            if (pixels)
                SDL_FreeSurface(pixels);
            tints.Free();
        }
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
    // By texture id and pixel size: SDL's software blits are many times faster unscaled.
    std::map<std::tuple<TextureId, int, int>, Resampled> resampled;
    TextureId nextTexture = 1;
    int frame = 0;
    bool rasterising = true;
    // SDL's software renderer turns uniformly coloured axis-aligned quads into rectangle fills that drop
    // additive and multiply blending, so there untextured geometry in those modes goes one triangle a call.
    bool splitBlendedTriangles = false;
    // The software renderer rasterises triangles pixel by pixel; screen-aligned quads go as blits and fills.
    bool softwarePath = false;

    // The quads of the mesh being drawn, kept between calls so drawing does not allocate once warm.
    std::vector<ScreenQuad> quads;

    // One drawing call of the frame, kept until the frame ends so that what later opaque drawing hides can
    // be left out before anything is drawn (the software path pays for every pixel it touches).
    struct Command {
        enum class Kind : std::uint8_t {
            Clear,         // the whole screen in `colour`
            Fill,          // `dst` in `colour`
            Copy,          // `src` of `texture` onto whole pixels `dstPixels`
            CopyScaled,    // `src` of `texture` onto `dst`
            CopyWhole,     // all of `texture` onto `dst`
            Triangles,     // frame vertices and indices in one call
            TrianglesSplit // the same, one call per triangle
        };
        Kind kind = Kind::Fill;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND; // the texture's, or the draw blend without a texture
        SDL_Color colour{255, 255, 255, 255};      // fill colour or texture modulation
        bool clipped = false;
        SDL_Rect clip{};
        SDL_Texture* texture = nullptr;
        SDL_Rect src{}, dstPixels{};
        SDL_FRect dst{};
        int flip = 0;
        // The texture's fully opaque parts, in its own pixels; null when it has none worth knowing.
        const std::vector<PixelRect>* core = nullptr;
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        // Every pixel it may touch.
        PixelRect bounds;
        // It overwrites every pixel of `bounds`, whatever lies below.
        bool occludes = false;
        // Any part of `bounds` can be drawn on its own and gives the pixels the whole would there.
        bool cuttable = false;
        // Decided when the frame is drawn: left out, or drawn as `partCount` parts from `firstPart`.
        bool hidden = false;
        int firstPart = 0, partCount = 0;
    };
    std::vector<Command> commands;
    std::vector<ScreenVertex> frameVertices;
    std::vector<int> frameIndices;
    std::vector<PixelRect> parts, scratchParts;
    CoverageMask coverage;
    bool shortcuts = true;
    ShortcutCounts shortcutsLastFrame, shortcutsThisFrame;
    // The clip the next recorded command is drawn under, and the one SDL has now.
    bool clipOn = false, appliedClipOn = false;
    SDL_Rect clipRect{}, appliedClip{};

    Command& Record(Command::Kind kind, PixelRect bounds) {
        Command& c = commands.emplace_back();
        c.kind = kind;
        c.clipped = clipOn;
        c.clip = clipRect;
        c.bounds = clipOn ? Intersect(bounds, {clipRect.x, clipRect.y, clipRect.w, clipRect.h}) : bounds;
        return c;
    }
    // The whole pixels a float rectangle may touch, with a margin for SDL's rounding.
    static PixelRect Around(float x0, float y0, float x1, float y1) {
        constexpr float MARGIN = 2;
        static constexpr float LIMIT = 1e7f; // far past any screen; keeps the conversion to int defined
        auto cut = [](float v) { return std::clamp(v, -LIMIT, LIMIT); };
        if (!(x1 >= x0) || !(y1 >= y0))
            return {};
        const int left = int(std::floor(cut(x0 - MARGIN))), top = int(std::floor(cut(y0 - MARGIN)));
        const int right = int(std::ceil(cut(x1 + MARGIN))), bottom = int(std::ceil(cut(y1 + MARGIN)));
        return {left, top, right - left, bottom - top};
    }
    static bool Whole(const SDL_FRect& r) {
        return std::floor(r.x) == r.x && std::floor(r.y) == r.y && std::floor(r.w) == r.w &&
               std::floor(r.h) == r.h && std::abs(r.x) < 1e7f && std::abs(r.y) < 1e7f && r.w < 1e7f &&
               r.h < 1e7f;
    }

    void RecordFill(const SDL_FRect& dst, SDL_Color colour) {
        const bool whole = Whole(dst);
        Command& c =
            Record(Command::Kind::Fill, whole ? PixelRect{int(dst.x), int(dst.y), int(dst.w), int(dst.h)}
                                              : Around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h));
        c.dst = dst;
        c.colour = colour;
        c.blend = colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        c.cuttable = whole;
        c.occludes = whole && colour.a == 255;
    }

    Command& RecordTextured(Command::Kind kind, PixelRect bounds, SDL_Texture* texture, SDL_BlendMode mode,
                            SDL_Color colour, int flip) {
        Command& c = Record(kind, bounds);
        c.texture = texture;
        c.blend = mode;
        c.colour = colour;
        c.flip = flip;
        return c;
    }

    // Unscaled: `src` and `dst` are the same size.
    void RecordCopy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_BlendMode mode,
                    SDL_Color colour, int flip, const std::vector<PixelRect>* core = nullptr) {
        const bool unscaled = flip == 0 && src.w == dst.w && src.h == dst.h;
        PixelRect drawn{dst.x, dst.y, dst.w, dst.h};
        if (unscaled) {
            // SDL copies only the texels inside the texture (a rounded source can reach a texel past it).
            int width = 0, height = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
            const PixelRect inside = Intersect({src.x, src.y, src.w, src.h}, {0, 0, width, height});
            drawn = {dst.x + inside.x - src.x, dst.y + inside.y - src.y, inside.width, inside.height};
        }
        Command& c = RecordTextured(Command::Kind::Copy, drawn, texture, mode, colour, flip);
        c.src = src;
        c.dstPixels = dst;
        c.cuttable = unscaled;
        c.occludes = c.cuttable && mode == SDL_BLENDMODE_NONE;
        // Blended at full alpha, an opaque texel lands as it is.
        if (c.cuttable && mode == SDL_BLENDMODE_BLEND && colour.a == 255 && core && !core->empty())
            c.core = core;
    }

    void RecordCopyScaled(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_BlendMode mode,
                          SDL_Color colour, int flip) {
        Command& c =
            RecordTextured(src ? Command::Kind::CopyScaled : Command::Kind::CopyWhole,
                           Around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h), texture, mode, colour, flip);
        if (src)
            c.src = *src;
        c.dst = dst;
    }

    void RecordTriangles(const std::vector<ScreenVertex>& vertices, const std::vector<int>& indices,
                         SDL_Texture* texture, SDL_BlendMode mode, bool split) {
        float x0 = vertices.front().x, x1 = x0, y0 = vertices.front().y, y1 = y0;
        for (const ScreenVertex& v : vertices) {
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        Command& c =
            Record(split ? Command::Kind::TrianglesSplit : Command::Kind::Triangles, Around(x0, y0, x1, y1));
        c.texture = texture;
        c.blend = mode;
        c.firstVertex = int(frameVertices.size());
        c.vertexCount = int(vertices.size());
        c.firstIndex = int(frameIndices.size());
        c.indexCount = int(indices.size());
        frameVertices.insert(frameVertices.end(), vertices.begin(), vertices.end());
        frameIndices.insert(frameIndices.end(), indices.begin(), indices.end());
    }

    // Walks the frame backwards, leaving out what later opaque drawing covers and cutting what it partly
    // covers down to the parts still seen.
    void HideCovered() {
        const PixelSize screen = OutputSize();
        coverage.Reset(screen.width, screen.height);
        parts.clear();
        // A part costs a call: a large picture or fill is worth cutting into more of them.
        constexpr long long PIXELS_PER_PART = 4096;
        constexpr int MIN_PARTS = 8, MAX_PARTS = 64;
        for (size_t i = commands.size(); i-- > 0;) {
            Command& c = commands[i];
            if (c.cuttable) {
                const long long area = (long long)c.bounds.width * c.bounds.height;
                const int maxParts =
                    int(std::clamp(area / PIXELS_PER_PART, (long long)MIN_PARTS, (long long)MAX_PARTS));
                if (!coverage.Uncovered(c.bounds, scratchParts, maxParts)) {
                    // Too scattered to be worth cutting: drawn whole.
                } else if (scratchParts.empty()) {
                    c.hidden = true;
                } else if (scratchParts.size() > 1 || !(scratchParts[0] == c.bounds)) {
                    c.firstPart = int(parts.size());
                    c.partCount = int(scratchParts.size());
                    parts.insert(parts.end(), scratchParts.begin(), scratchParts.end());
                    ++shortcutsThisFrame.cut;
                }
            } else {
                c.hidden = coverage.Covers(c.bounds);
            }
            shortcutsThisFrame.skipped += c.hidden;
            if (c.hidden)
                continue;
            if (c.occludes)
                coverage.Add(c.bounds);
            if (c.core)
                for (const PixelRect& r : *c.core)
                    coverage.Add(Intersect(
                        {r.x - c.src.x + c.dstPixels.x, r.y - c.src.y + c.dstPixels.y, r.width, r.height},
                        c.bounds));
        }
    }

    void ApplyClip(const Command& c) {
        if (c.clipped == appliedClipOn && (!c.clipped || SDL_RectEquals(&c.clip, &appliedClip)))
            return;
        SDL_RenderSetClipRect(renderer, c.clipped ? &c.clip : nullptr);
        appliedClipOn = c.clipped;
        appliedClip = c.clip;
    }

    void Draw(const Command& c) {
        ApplyClip(c);
        const PixelRect* cut = c.partCount > 0 ? parts.data() + c.firstPart : nullptr;
        switch (c.kind) {
        case Command::Kind::Clear:
            SDL_SetRenderDrawColor(renderer, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            SDL_RenderClear(renderer);
            return;
        case Command::Kind::Fill:
            SDL_SetRenderDrawBlendMode(renderer, c.blend);
            SDL_SetRenderDrawColor(renderer, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            if (!cut) {
                SDL_RenderFillRectF(renderer, &c.dst);
                return;
            }
            for (int k = 0; k < c.partCount; ++k) {
                const SDL_Rect part{cut[k].x, cut[k].y, cut[k].width, cut[k].height};
                SDL_RenderFillRect(renderer, &part);
            }
            return;
        case Command::Kind::Copy:
        case Command::Kind::CopyScaled:
        case Command::Kind::CopyWhole:
            SDL_SetTextureBlendMode(c.texture, c.blend);
            SDL_SetTextureColorMod(c.texture, c.colour.r, c.colour.g, c.colour.b);
            SDL_SetTextureAlphaMod(c.texture, c.colour.a);
            if (c.kind == Command::Kind::CopyWhole) {
                SDL_RenderCopyF(renderer, c.texture, nullptr, &c.dst);
            } else if (c.kind == Command::Kind::CopyScaled) {
                SDL_RenderCopyExF(renderer, c.texture, &c.src, &c.dst, 0, nullptr, SDL_RendererFlip(c.flip));
            } else if (!cut) {
                SDL_RenderCopyEx(renderer, c.texture, &c.src, &c.dstPixels, 0, nullptr,
                                 SDL_RendererFlip(c.flip));
            } else {
                for (int k = 0; k < c.partCount; ++k) {
                    const SDL_Rect dst{cut[k].x, cut[k].y, cut[k].width, cut[k].height};
                    const SDL_Rect src{c.src.x + dst.x - c.dstPixels.x, c.src.y + dst.y - c.dstPixels.y,
                                       dst.w, dst.h};
                    SDL_RenderCopyEx(renderer, c.texture, &src, &dst, 0, nullptr, SDL_FLIP_NONE);
                }
            }
            SDL_SetTextureColorMod(c.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(c.texture, 255);
            return;
        case Command::Kind::Triangles:
        case Command::Kind::TrianglesSplit: {
            if (c.texture)
                SDL_SetTextureBlendMode(c.texture, c.blend);
            SDL_SetRenderDrawBlendMode(renderer, c.blend);
            constexpr int stride = sizeof(ScreenVertex);
            const ScreenVertex& first = frameVertices[size_t(c.firstVertex)];
            const int* indices = frameIndices.data() + c.firstIndex;
            auto submit = [&](const int* triangleIndices, int count) {
                SDL_RenderGeometryRaw(renderer, c.texture, &first.x, stride,
                                      reinterpret_cast<const SDL_Color*>(&first.r), stride,
                                      c.texture ? &first.u : nullptr, stride, c.vertexCount, triangleIndices,
                                      count, sizeof(int));
            };
            if (c.kind == Command::Kind::TrianglesSplit) {
                for (int k = 0; k + 2 < c.indexCount; k += 3)
                    submit(indices + k, 3);
            } else {
                submit(indices, c.indexCount);
            }
            return;
        }
        }
    }

    // Draws what the frame recorded so far.
    void DrawRecorded() {
        if (commands.empty())
            return;
        if (softwarePath && shortcuts)
            HideCovered();
        for (const Command& c : commands)
            if (!c.hidden)
                Draw(c);
        commands.clear();
        frameVertices.clear();
        frameIndices.clear();
        parts.clear();
    }

    bool DrawQuadsAsRects(const std::vector<ScreenVertex>& vertices, const std::vector<int>& indices,
                          TextureId pictureId, Texture* texture, BlendMode blend);
    bool BlitResampled(const ScreenQuad& q, TextureId pictureId, const Texture& picture, SDL_BlendMode mode,
                       int screenWidth, int screenHeight);

    ~Impl() {
        ClearText();
        for (auto& [key, r] : resampled)
            r.Free();
        for (auto& [id, t] : textures)
            Free(t);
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

    static void Take(Texture& t, SDL_Texture* texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        t.texture = texture;
        SDL_QueryTexture(texture, nullptr, nullptr, &t.width, &t.height);
    }

    TextureId Add(SDL_Texture* texture, std::string path) {
        Texture t;
        t.path = std::move(path);
        Take(t, texture);
        TextureId id = nextTexture++;
        if (!t.path.empty())
            byPath[t.path] = id;
        textures[id] = std::move(t);
        return id;
    }

    // Rasterises the picture `path` at `width` pixels into `t`; false (logged) when it cannot be.
    bool RasterPicture(const std::string& path, int width, Texture& t) {
        SDL_Surface* raster = nullptr;
        if (width > 0) {
            if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
                raster = IMG_LoadSizedSVG_RW(file, width, 0);
                SDL_RWclose(file);
            }
        }
        if (raster && softwarePath && raster->format->format != SDL_PIXELFORMAT_ARGB8888) {
            // The software blitter's fast paths need the target's own pixel format.
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(raster, SDL_PIXELFORMAT_ARGB8888, 0);
            if (converted) {
                SDL_FreeSurface(raster);
                raster = converted;
            }
        }
        SDL_Texture* texture = raster ? SDL_CreateTextureFromSurface(renderer, raster) : nullptr;
        const bool opaque = raster && IsOpaque(raster);
        if (raster && softwarePath && !opaque)
            t.core = CoreOf(raster);
        if (raster && (!texture || !softwarePath)) {
            SDL_FreeSurface(raster);
            raster = nullptr;
        }
        if (!texture) {
            Log::Warn("render", "picture {0} not rasterised at {1} pixels wide: {2}", path, width,
                      width > 0 ? IMG_GetError() : "no width");
            return false;
        }
        Take(t, texture);
        t.opaque = opaque;
        t.pixels = raster;
        return true;
    }

    // Makes a picture put off while nothing was rasterised; false when it has no pixels to draw.
    bool EnsureRaster(Texture& t) {
        if (t.texture || t.pendingWidth <= 0)
            return t.texture != nullptr;
        const int width = t.pendingWidth;
        t.pendingWidth = 0;
        return RasterPicture(t.picturePath, width, t);
    }

    // `pixels` with `colour` applied, as SDL applies it when it copies a tinted texture without blending;
    // null while the tint is not steady or there is no raster to tint.
    SDL_Texture* Tinted(Tints& tints, SDL_Surface* pixels, SDL_Color colour) {
        constexpr size_t MAX_TINTS = 4;
        const Uint32 rgb = Uint32(colour.r) << 16 | Uint32(colour.g) << 8 | colour.b;
        for (Tints::Tint& t : tints.made)
            if (t.rgb == rgb) {
                t.lastFrame = frame;
                return t.texture;
            }
        const bool steady = tints.askedRgb == rgb && tints.askedFrame >= frame - 1;
        tints.askedRgb = rgb;
        tints.askedFrame = frame;
        if (!steady || !pixels || tints.made.size() >= MAX_TINTS)
            return nullptr;
        SDL_Surface* copy =
            SDL_CreateRGBSurfaceWithFormat(0, pixels->w, pixels->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!copy)
            return nullptr;
        SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
        SDL_SetSurfaceColorMod(pixels, colour.r, colour.g, colour.b);
        SDL_SetSurfaceAlphaMod(pixels, 255);
        SDL_Texture* texture = SDL_BlitSurface(pixels, nullptr, copy, nullptr) == 0
                                   ? SDL_CreateTextureFromSurface(renderer, copy)
                                   : nullptr;
        SDL_SetSurfaceColorMod(pixels, 255, 255, 255);
        SDL_FreeSurface(copy);
        if (texture)
            tints.made.push_back({rgb, texture, frame});
        return texture;
    }

    // Records a copy of an opaque picture drawn without blending, from a tinted copy when it has one.
    void RecordOpaqueCopy(Tints& tints, SDL_Surface* pixels, SDL_Texture* texture, const SDL_Rect& src,
                          const SDL_Rect& dst, SDL_Color colour, int flip) {
        constexpr SDL_Color WHITE{255, 255, 255, 255};
        const bool tinted = shortcuts && (colour.r != 255 || colour.g != 255 || colour.b != 255);
        if (SDL_Texture* copy = tinted ? Tinted(tints, pixels, colour) : nullptr) {
            RecordCopy(copy, src, dst, SDL_BLENDMODE_NONE, WHITE, flip);
            ++shortcutsThisFrame.tinted;
        } else {
            RecordCopy(texture, src, dst, SDL_BLENDMODE_NONE, colour, flip);
        }
    }

    // The fully opaque parts of an ARGB8888 raster.
    static std::vector<PixelRect> CoreOf(SDL_Surface* raster) {
        if (raster->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(raster))
            return {};
        std::vector<PixelRect> core = OpaqueRects(raster->pixels, raster->w, raster->h, raster->pitch);
        // Only large parts are worth it: many small ones would cut what lies below into many small draws.
        std::erase_if(core, [](const PixelRect& r) { return r.width * r.height < MIN_CORE_PIXELS; });
        return core;
    }

    static void Free(Texture& t) {
        if (t.texture)
            SDL_DestroyTexture(t.texture);
        if (t.pixels)
            SDL_FreeSurface(t.pixels);
        t.tints.Free();
    }

    // Drops the resampled copies of `id`, or every copy unused for a while when `id` is 0.
    void DropResampled(TextureId id) {
        for (auto it = resampled.begin(); it != resampled.end();) {
            const bool drop = id != 0 ? std::get<0>(it->first) == id
                                      : frame - it->second.lastFrame > RESAMPLED_CACHE_FRAMES;
            if (drop) {
                it->second.Free();
                it = resampled.erase(it);
            } else {
                it->second.tints.Sweep(frame);
                ++it;
            }
        }
    }

    // The picture resampled to `width` x `height` pixels; null when it has no raster kept or is too large.
    Resampled* ResampledTo(TextureId id, const Texture& picture, int width, int height) {
        if (!picture.pixels || width <= 0 || height <= 0 ||
            (long long)width * (long long)height > MAX_RESAMPLED_PIXELS)
            return nullptr;
        auto [it, added] = resampled.try_emplace({id, width, height});
        it->second.lastFrame = frame;
        if (!added)
            return &it->second;
        // A zoom asks for a new size every frame: sizes of this picture not drawn last frame go.
        for (auto old = resampled.lower_bound({id, 0, 0});
             old != resampled.end() && std::get<0>(old->first) == id;) {
            if (old != it && old->second.lastFrame < frame - 1) {
                old->second.Free();
                old = resampled.erase(old);
            } else {
                ++old;
            }
        }
        SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (copy) {
            SDL_SetSurfaceBlendMode(picture.pixels, SDL_BLENDMODE_NONE);
            if (SDL_BlitScaled(picture.pixels, nullptr, copy, nullptr) == 0) {
                it->second.texture = SDL_CreateTextureFromSurface(renderer, copy);
                if (!picture.opaque)
                    it->second.core = CoreOf(copy);
            }
            // Only opaque pictures are drawn from tinted copies.
            if (picture.opaque && it->second.texture)
                it->second.pixels = copy;
            else
                SDL_FreeSurface(copy);
        }
        if (!it->second.texture) {
            Log::Once("render.resample", LogLevel::Warn, "render",
                      "a picture was not resampled to {0}x{1}: {2}; drawn scaled", width, height,
                      SDL_GetError());
            resampled.erase(it);
            return nullptr;
        }
        SDL_SetTextureScaleMode(it->second.texture, SDL_ScaleModeLinear);
        return &it->second;
    }

    void SweepPictures() {
        DropResampled(0);
        for (auto it = pictures.begin(); it != pictures.end();) {
            if (frame - it->second.lastFrame > PICTURE_CACHE_FRAMES) {
                if (auto t = textures.find(it->second.id); t != textures.end()) {
                    DropResampled(t->first);
                    Free(t->second);
                    textures.erase(t);
                }
                it = pictures.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& [id, t] : textures)
            t.tints.Sweep(frame);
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
    impl->softwarePath = impl->IsSoftware();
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
    m_impl->DrawRecorded();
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
    m_impl->DrawRecorded();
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
    TextureId id = m_impl->Add(texture, {});
    bool opaque = true;
    for (size_t i = 3; i < static_cast<size_t>(width) * static_cast<size_t>(height) * 4 && opaque; i += 4)
        opaque = rgba[i] == 255;
    m_impl->textures[id].opaque = opaque;
    return id;
}

TextureId SdlRenderer::LoadPicture(const std::string& path, int width) {
    std::string key = path + "@" + std::to_string(width);
    if (auto it = m_impl->pictures.find(key); it != m_impl->pictures.end()) {
        it->second.lastFrame = m_impl->frame;
        return it->second.id;
    }
    // Headless frames nobody captures only lay out: the raster is made when a captured frame draws it.
    if (!m_impl->rasterising && width > 0 && Readable(path)) {
        Impl::Texture pending;
        pending.picturePath = path;
        pending.pendingWidth = width;
        const TextureId id = m_impl->nextTexture++;
        m_impl->textures[id] = std::move(pending);
        m_impl->pictures.emplace(std::move(key), Impl::PictureRaster{id, m_impl->frame});
        return id;
    }
    Impl::Texture t;
    if (!m_impl->RasterPicture(path, width, t))
        return 0;
    // Kept out of byPath: one file has a raster per width.
    const TextureId id = m_impl->nextTexture++;
    m_impl->textures[id] = std::move(t);
    m_impl->pictures.emplace(std::move(key), Impl::PictureRaster{id, m_impl->frame});
    return id;
}

int SdlRenderer::CachedPictureCount() const {
    return static_cast<int>(m_impl->pictures.size());
}

PixelSize SdlRenderer::TextureSize(TextureId texture) const {
    auto it = m_impl->textures.find(texture);
    if (it != m_impl->textures.end())
        m_impl->EnsureRaster(it->second);
    return it == m_impl->textures.end() ? PixelSize{} : PixelSize{it->second.width, it->second.height};
}

void SdlRenderer::DestroyTexture(TextureId texture) {
    auto it = m_impl->textures.find(texture);
    if (it == m_impl->textures.end())
        return;
    m_impl->DrawRecorded();
    if (!it->second.path.empty())
        m_impl->byPath.erase(it->second.path);
    std::erase_if(m_impl->pictures, [texture](const auto& entry) { return entry.second.id == texture; });
    m_impl->DropResampled(texture);
    Impl::Free(it->second);
    m_impl->textures.erase(it);
}

// --- Backend -------------------------------------------------------------------------------------------

namespace {
// Reads the six indices at `at` as two triangles over four corners of one screen-aligned rectangle with one
// colour and texture coordinates that follow the axes. False for anything else (rotated, skewed, shaded).
bool ReadQuad(const std::vector<ScreenVertex>& v, const int* idx, ScreenQuad& q) {
    int corners[4];
    int n = 0;
    for (int k = 0; k < 6; ++k) {
        const int i = idx[k];
        if (i < 0 || size_t(i) >= v.size())
            return false;
        bool seen = false;
        for (int j = 0; j < n; ++j)
            seen |= corners[j] == i;
        if (!seen) {
            if (n == 4)
                return false;
            corners[n++] = i;
        }
    }
    if (n != 4)
        return false;
    const ScreenVertex& c0 = v[size_t(corners[0])];
    float minX = c0.x, maxX = c0.x, minY = c0.y, maxY = c0.y;
    for (int j = 1; j < 4; ++j) {
        const ScreenVertex& c = v[size_t(corners[j])];
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    if (!(maxX - minX > 0) || !(maxY - minY > 0))
        return false;
    constexpr float EPS = 1e-3f;
    bool left[4], top[4];
    int lefts = 0, tops = 0;
    for (int j = 0; j < 4; ++j) {
        const ScreenVertex& c = v[size_t(corners[j])];
        if (c.r != c0.r || c.g != c0.g || c.b != c0.b || c.a != c0.a)
            return false;
        const bool l = std::abs(c.x - minX) < EPS, r = std::abs(c.x - maxX) < EPS;
        const bool t = std::abs(c.y - minY) < EPS, b = std::abs(c.y - maxY) < EPS;
        if (!(l || r) || !(t || b))
            return false;
        left[j] = l, top[j] = t;
        lefts += l, tops += t;
    }
    if (lefts != 2 || tops != 2)
        return false;
    // Each edge of the rectangle must carry one texture coordinate.
    bool uSet[2] = {false, false}, vSet[2] = {false, false};
    float us[2] = {0, 0}, vs[2] = {0, 0};
    for (int j = 0; j < 4; ++j) {
        const ScreenVertex& c = v[size_t(corners[j])];
        const int ui = left[j] ? 0 : 1, vi = top[j] ? 0 : 1;
        if (uSet[ui] && std::abs(us[ui] - c.u) > EPS)
            return false;
        if (vSet[vi] && std::abs(vs[vi] - c.v) > EPS)
            return false;
        us[ui] = c.u, vs[vi] = c.v, uSet[ui] = vSet[vi] = true;
    }
    q.dst = {minX, minY, maxX - minX, maxY - minY};
    q.u0 = us[0], q.u1 = us[1], q.v0 = vs[0], q.v1 = vs[1];
    q.colour = c0;
    return true;
}

bool InUnitRange(float a, float b) {
    return a >= -1e-4f && a <= 1.0001f && b >= -1e-4f && b <= 1.0001f;
}
} // namespace

bool SdlRenderer::Impl::BlitResampled(const ScreenQuad& q, TextureId pictureId, const Texture& picture,
                                      SDL_BlendMode mode, int screenWidth, int screenHeight) {
    const float spanU = std::abs(q.u1 - q.u0), spanV = std::abs(q.v1 - q.v0);
    if (!(spanU > 1e-4f) || !(spanV > 1e-4f))
        return false;
    // The whole picture at the scale this quad shows it, and the quad's place on it.
    const int width = int(std::lround(q.dst.w)), height = int(std::lround(q.dst.h));
    const int fullWidth = std::max(width, int(std::lround(float(width) / spanU)));
    const int fullHeight = std::max(height, int(std::lround(float(height) / spanV)));
    if (fullWidth == picture.width && fullHeight == picture.height)
        return false;
    const int u = std::min(int(std::lround(std::min(q.u0, q.u1) * float(fullWidth))), fullWidth - width);
    const int v = std::min(int(std::lround(std::min(q.v0, q.v1) * float(fullHeight))), fullHeight - height);
    const int x = int(std::lround(q.dst.x)), y = int(std::lround(q.dst.y));
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, screenWidth), bottom = std::min(y + height, screenHeight);
    if (right <= left || bottom <= top)
        return true;
    Resampled* copy = ResampledTo(pictureId, picture, fullWidth, fullHeight);
    if (!copy)
        return false;
    const bool flipX = q.u1 < q.u0, flipY = q.v1 < q.v0;
    const SDL_Rect src{u + (flipX ? x + width - right : left - x),
                       v + (flipY ? y + height - bottom : top - y), right - left, bottom - top};
    const SDL_Rect dst{left, top, right - left, bottom - top};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    const SDL_Color colour{q.colour.r, q.colour.g, q.colour.b, q.colour.a};
    if (mode == SDL_BLENDMODE_NONE)
        RecordOpaqueCopy(copy->tints, copy->pixels, copy->texture, src, dst, colour, flip);
    else
        RecordCopy(copy->texture, src, dst, mode, colour, flip, &copy->core);
    return true;
}

bool SdlRenderer::Impl::DrawQuadsAsRects(const std::vector<ScreenVertex>& vertices,
                                         const std::vector<int>& indices, TextureId pictureId,
                                         Texture* picture, BlendMode blend) {
    SDL_Texture* texture = picture ? picture->texture : nullptr;
    const int textureWidth = picture ? picture->width : 0, textureHeight = picture ? picture->height : 0;
    const size_t count = indices.size();
    if (count == 0 || count % 6 != 0)
        return false;
    const size_t n = count / 6;
    quads.resize(n);
    int screenWidth = 0, screenHeight = 0;
    SDL_GetRendererOutputSize(renderer, &screenWidth, &screenHeight);
    for (size_t i = 0; i < n; ++i) {
        if (!ReadQuad(vertices, indices.data() + 6 * i, quads[i]))
            return false;
        if (texture && !(InUnitRange(quads[i].u0, quads[i].u1) && InUnitRange(quads[i].v0, quads[i].v1)))
            return false;
        // Untextured fills in additive or multiply modes keep the triangle path (see splitBlendedTriangles).
        if (!texture && blend != BlendMode::Alpha)
            return false;
    }
    for (size_t i = 0; i < n; ++i) {
        const ScreenQuad& q = quads[i];
        if (!texture) {
            // Opaque fills overwrite: no per-pixel blending.
            RecordFill(q.dst, {q.colour.r, q.colour.g, q.colour.b, q.colour.a});
            continue;
        }
        const bool copy = picture->opaque && q.colour.a == 255 && blend == BlendMode::Alpha;
        // Drawn unscaled from a copy of the picture at the size it is shown at.
        if (BlitResampled(q, pictureId, *picture, copy ? SDL_BLENDMODE_NONE : ToSdl(blend), screenWidth,
                          screenHeight))
            continue;
        // Only the part on screen: scaled software blits cost by the size of their whole target.
        SDL_FRect dst = q.dst;
        float u0 = q.u0, u1 = q.u1, v0 = q.v0, v1 = q.v1;
        const float right = std::min(dst.x + dst.w, float(screenWidth)),
                    bottom = std::min(dst.y + dst.h, float(screenHeight));
        const float left = std::max(dst.x, 0.f), top = std::max(dst.y, 0.f);
        if (!(right > left) || !(bottom > top))
            continue;
        const float du = (u1 - u0) / dst.w, dv = (v1 - v0) / dst.h;
        u0 += du * (left - dst.x), u1 -= du * (dst.x + dst.w - right);
        v0 += dv * (top - dst.y), v1 -= dv * (dst.y + dst.h - bottom);
        dst = {left, top, right - left, bottom - top};
        const float su = std::min(u0, u1), sv = std::min(v0, v1);
        SDL_Rect src{int(std::lround(su * float(textureWidth))), int(std::lround(sv * float(textureHeight))),
                     int(std::lround(std::abs(u1 - u0) * float(textureWidth))),
                     int(std::lround(std::abs(v1 - v0) * float(textureHeight)))};
        if (src.w <= 0 || src.h <= 0)
            continue;
        const int flip = (u1 < u0 ? SDL_FLIP_HORIZONTAL : 0) | (v1 < v0 ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0 && Whole(dst) && float(src.w) == dst.w && float(src.h) == dst.h) {
            // Shown at its raster's size on whole pixels: an unscaled copy.
            const SDL_Rect at{int(dst.x), int(dst.y), src.w, src.h};
            const SDL_Color colour{q.colour.r, q.colour.g, q.colour.b, q.colour.a};
            if (copy)
                RecordOpaqueCopy(picture->tints, picture->pixels, texture, src, at, colour, 0);
            else
                RecordCopy(texture, src, at, ToSdl(blend), colour, 0, &picture->core);
            continue;
        }
        RecordCopyScaled(texture, &src, dst, copy ? SDL_BLENDMODE_NONE : ToSdl(blend),
                         {q.colour.r, q.colour.g, q.colour.b, q.colour.a}, flip);
    }
    return true;
}

void SdlRenderer::SetRasterising(bool on) {
    m_impl->rasterising = on;
}

void SdlRenderer::SetDrawingShortcuts(bool on) {
    m_impl->shortcuts = on;
}

SdlRenderer::ShortcutCounts SdlRenderer::ShortcutsLastFrame() const {
    return m_impl->shortcutsLastFrame;
}

bool SdlRenderer::IsRasterising() const {
    return m_impl->rasterising;
}

void SdlRenderer::BackendBegin(Color clear) {
    RefreshScreenSize();
    m_impl->DrawRecorded();
    if (!m_impl->rasterising)
        return;
    const PixelSize screen = m_impl->OutputSize();
    // A clear ignores the clip.
    const bool clipOn = std::exchange(m_impl->clipOn, false);
    Impl::Command& c = m_impl->Record(Impl::Command::Kind::Clear, {0, 0, screen.width, screen.height});
    m_impl->clipOn = clipOn;
    c.colour = {ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a)};
    c.occludes = true;
}

void SdlRenderer::BackendEnd() {
    m_impl->DrawRecorded();
    m_impl->shortcutsLastFrame = std::exchange(m_impl->shortcutsThisFrame, {});
    if (m_impl->rasterising)
        SDL_RenderPresent(m_impl->renderer);
    if (++m_impl->frame % TEXT_CACHE_SWEEP_EVERY == 0) {
        m_impl->SweepText();
        m_impl->SweepPictures();
    }
}

void SdlRenderer::BackendSetClip(const Rect* clip) {
    // Applied as the recorded drawing is drawn.
    m_impl->clipOn = clip != nullptr;
    if (clip)
        m_impl->clipRect = {static_cast<int>(clip->x), static_cast<int>(clip->y),
                            static_cast<int>(clip->width), static_cast<int>(clip->height)};
}

void SdlRenderer::BackendTriangles(const std::vector<ScreenVertex>& vertices, const std::vector<int>& indices,
                                   TextureId texture, BlendMode blend) {
    if (!m_impl->rasterising)
        return;
    SDL_Texture* sdlTexture = nullptr;
    Impl::Texture* picture = nullptr;
    if (texture != 0) {
        auto it = m_impl->textures.find(texture);
        if (it == m_impl->textures.end()) {
            Log::Once("render.texture-unknown", LogLevel::Warn, "render",
                      "texture id {0} is not loaded; not drawn", texture);
            return;
        }
        if (!m_impl->EnsureRaster(it->second))
            return;
        sdlTexture = it->second.texture;
        picture = &it->second;
    }
    if (m_impl->softwarePath && m_impl->DrawQuadsAsRects(vertices, indices, texture, picture, blend))
        return;
    SDL_BlendMode mode = ToSdl(blend);
    // The software rasteriser blends a triangle through a scratch surface the size of its bounds (a thin
    // diagonal outline costs its whole box); opaque untextured triangles overwrite without blending.
    if (m_impl->softwarePath && !sdlTexture && blend == BlendMode::Alpha &&
        std::all_of(vertices.begin(), vertices.end(), [](const ScreenVertex& v) { return v.a == 255; }))
        mode = SDL_BLENDMODE_NONE;
    if (vertices.empty() || indices.empty())
        return;
    m_impl->RecordTriangles(vertices, indices, sdlTexture, mode,
                            !sdlTexture && blend != BlendMode::Alpha && m_impl->splitBlendedTriangles);
}

void SdlRenderer::BackendText(std::string_view text, Vec2 anchor, int pixelSize, float scale, Color color,
                              TextAlign align, int wrapPixels, BlendMode blend) {
    if (!m_impl->rasterising)
        return;
    Impl::TextRun* run = m_impl->Run(text, pixelSize, wrapPixels, align);
    if (!run)
        return;
    float w = static_cast<float>(run->width) * scale, h = static_cast<float>(run->height) * scale;
    float x = anchor.x - (align == TextAlign::Center ? w / 2 : align == TextAlign::Right ? w : 0);
    SDL_FRect dst{x, anchor.y - h / 2, w, h};
    m_impl->RecordCopyScaled(run->texture, nullptr, dst, ToSdl(blend),
                             {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}, 0);
}

Vec2 SdlRenderer::BackendMeasureText(std::string_view text, int pixelSize, int wrapPixels) {
    Impl::TextRun* run = m_impl->Run(text, pixelSize, wrapPixels, TextAlign::Left);
    if (!run)
        return {};
    return {static_cast<float>(run->width), static_cast<float>(run->height)};
}

} // namespace platform
