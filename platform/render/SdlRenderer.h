#pragma once
// The renderer over SDL_Renderer: on a window (accelerated, falling back to software) or on an off-screen
// surface for headless runs and screenshots. Text is rasterised by SDL2_ttf into cached textures, one per
// string and size, tinted at draw time. Drawing calls are recorded and drawn when the frame ends (or a
// screenshot is taken).
#include "platform/render/Renderer.h"

#include <memory>

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

class SdlRenderer final : public Renderer {
public:
    // Null when SDL cannot create the renderer (logged).
    static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window, bool accelerated, bool vsync);
    static std::unique_ptr<SdlRenderer> CreateOffscreen(PixelSize size);
    ~SdlRenderer() override;

    // The font used for all text: EMBERFALL_FONT when set and readable, otherwise the first DejaVu Sans
    // found in the usual system folders; empty when there is none.
    static std::string DefaultFontPath();
    // Replaces the font (drops every cached text). An unreadable font logs once and text is skipped.
    void SetFontPath(std::string path);
    const std::string& FontPath() const;
    // True when the font has a glyph for every code point of `utf8`.
    bool FontHasGlyphs(std::string_view utf8);
    // Re-reads the drawable size (after a window resize); BeginFrame does it too.
    void RefreshScreenSize();
    bool IsOffscreen() const;
    // Cached text textures (for tests of the cache).
    int CachedTextCount() const;
    SDL_Renderer* Handle() const;
    // Off: the frame's drawing is measured and counted but no pixel is touched (headless frames nobody
    // captures). Text is still measured, so layouts come out the same either way.
    void SetRasterising(bool on);
    bool IsRasterising() const;
    // The software path's shortcuts, which give the same pixels for less work: a frame's drawing is kept
    // until the frame ends and what later opaque pictures and fills overwrite is left out or cut to the part
    // still seen; an opaque picture drawn with one tint frame after frame is copied from a tinted copy. On
    // by default; off for comparisons.
    void SetDrawingShortcuts(bool on);
    struct ShortcutCounts {
        int skipped = 0; // drawing calls left out
        int cut = 0;     // drawing calls drawn only in part
        int tinted = 0;  // opaque pictures copied from a tinted copy
    };
    ShortcutCounts ShortcutsLastFrame() const;

    bool SaveScreenshot(const std::string& path) override;
    TextureId LoadTexture(const std::string& path) override;
    TextureId CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) override;
    TextureId LoadPicture(const std::string& path, int width) override;
    // Rasters of pictures kept now (for tests of the cache).
    int CachedPictureCount() const;
    PixelSize TextureSize(TextureId texture) const override;
    void DestroyTexture(TextureId texture) override;

    struct Impl;

protected:
    void BackendBegin(Color clear) override;
    void BackendEnd() override;
    void BackendSetClip(const Rect* clip) override;
    void BackendTriangles(const std::vector<ScreenVertex>& vertices, const std::vector<int>& indices,
                          TextureId texture, BlendMode blend) override;
    void BackendText(std::string_view text, Vec2 anchor, int pixelSize, float scale, Color color,
                     TextAlign align, int wrapPixels, BlendMode blend) override;
    Vec2 BackendMeasureText(std::string_view text, int pixelSize, int wrapPixels) override;

private:
    SdlRenderer(std::unique_ptr<Impl> impl, PixelSize size);
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
