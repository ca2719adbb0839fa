#pragma once
// A coloured (optionally textured) rectangle: panels, icons, bars. Simple draws the sprite over the
// rectangle; Sliced keeps the sprite's borders unscaled and stretches the middle; Filled draws only the
// fillAmount part (progress bars, cooldown rings).
#include "platform/render/ArtAssets.h"
#include "platform/render/SpriteBorder.h"
#include <functional>
#include <string_view>

#include "platform/template/FieldVisitor.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Nine-slice borders of a sprite in its pixels.
class Image final : public Graphic {
public:
    // A picture by address ("ui/button-green" is content/art/ui/button-green.svg), rasterised at the size
    // it is drawn at; empty draws the colour alone.
    AssetRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360, where the sweep starts: 0 bottom,
    // 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;
    SpriteBorder border;
    // Reference units per sprite pixel for sliced borders and the native size.
    float pixelsPerUnitMultiplier = 1;

    // The sprite's size in reference units (zero until the sprite has been drawn once or without one).
    Vec2 NativeSize() const { return m_nativeSize * pixelsPerUnitMultiplier; }
    void SetNativeSize();

    void DrawGraphic(UiDrawContext& ctx) override;
    void VisitFields(FieldVisitor& v) override;

    // Turns a sprite address into a texture of the renderer covering `pixels` on screen; the default is
    // ArtAssets::Get.
    using SpriteResolver = std::function<Picture(Renderer&, std::string_view address, Vec2 pixels)>;
    static void SetSpriteResolver(SpriteResolver resolver);

private:
    void DrawQuads(UiDrawContext& ctx, TextureId texture, Color c);
    void DrawSliced(UiDrawContext& ctx, TextureId texture, Color c);
    void DrawFilled(UiDrawContext& ctx, TextureId texture, Color c);
    Rect DrawnRect() const;
    Vec2 m_nativeSize{};
};

} // namespace platform
