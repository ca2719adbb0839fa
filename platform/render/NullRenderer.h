#pragma once
// A renderer that draws nothing: it keeps the view maths, counts what was asked (Stats) and remembers the
// texts of the frame, so every visual component runs in tests and in runs without a screen.
#include "platform/render/Renderer.h"

#include <map>

namespace platform {

class NullRenderer : public Renderer {
public:
    struct DrawnText {
        std::string text;
        Vec2 anchor; // screen pixels
        float pixelSize = 0;
        Color color;
        TextAlign align = TextAlign::Left;
        int wrapPixels = 0; // the width lines break at; 0 for none
    };

    explicit NullRenderer(PixelSize screen = {1280, 720}) : Renderer(screen) {}

    void Resize(PixelSize screen) { SetScreenSize(screen); }
    // Texts drawn since the frame began, in order.
    const std::vector<DrawnText>& Texts() const { return m_texts; }
    bool DrewText(std::string_view text) const;
    // Triangles sent since the frame began, and the blend mode of the last batch.
    int Triangles() const { return Stats().triangles; }
    BlendMode LastBlend() const { return m_lastBlend; }
    const Rect* CurrentClip() const { return m_hasClip ? &m_clip : nullptr; }

    bool SaveScreenshot(const std::string& path) override;
    // Reads the PNG for its size; nothing is kept but the size.
    TextureId LoadTexture(const std::string& path) override;
    TextureId CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) override;
    // Reads the picture's proportions only; nothing is rasterised.
    TextureId LoadPicture(const std::string& path, int width) override;
    PixelSize TextureSize(TextureId texture) const override;
    void DestroyTexture(TextureId texture) override { m_textures.erase(texture); }

protected:
    void BackendBegin(Color clear) override { m_texts.clear(); }
    void BackendEnd() override {}
    void BackendSetClip(const Rect* clip) override;
    void BackendTriangles(const std::vector<ScreenVertex>& vertices, const std::vector<int>& indices,
                          TextureId texture, BlendMode blend) override {
        m_lastBlend = blend;
    }
    void BackendText(std::string_view text, Vec2 anchor, int pixelSize, float scale, Color color,
                     TextAlign align, int wrapPixels, BlendMode blend) override;
    // An estimate from the character count: 0.55 em per character, 1.2 em per line.
    Vec2 BackendMeasureText(std::string_view text, int pixelSize, int wrapPixels) override;

private:
    std::vector<DrawnText> m_texts;
    std::map<TextureId, PixelSize> m_textures;
    std::map<std::string, TextureId> m_byPath;
    TextureId m_nextTexture = 1;
    BlendMode m_lastBlend = BlendMode::Alpha;
    Rect m_clip;
    bool m_hasClip = false;
};

} // namespace platform
