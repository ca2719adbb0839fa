/*
 * Turns a graphic's stored colour and local geometry into what a draw call needs: a final tint and
 * points in screen pixels. Subclasses call FinalColor with the context's alpha, then map local
 * points through the transform's world matrix and the canvas. HitTest works the other way round,
 * on a point already brought into local space.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

EMBER_ENUM_NAMES(platform::UiMaterial, {"Default", 0}, {"Grey", 1})

namespace platform {

RectTransform* UIBehaviour::rectTransform() const {
    return GetComponent<RectTransform>();
}

Vec2 UiDrawContext::ToScreen(Vec3 world) const {
    return canvas.WorldToScreen(world);
}

Color Greyed(Color c) {
    // The weights sum to 1, so white stays white, while pure red becomes a grey of 0.299.
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

Color Graphic::FinalColor(float alpha) const {
    Color c = color * stateTint;
    c.a *= alpha;
    // Greying comes after the tint, so a state tint still changes the brightness of a grey graphic
    // but not its hue.
    return material == UiMaterial::Grey ? Greyed(c) : c;
}

bool Graphic::HitTest(Vec2 local) const {
    auto* rt = rectTransform();
    return rt && rt->rect().Contains(local);
}

Vec2 Graphic::LocalToScreen(const UiDrawContext& ctx, Vec2 local) const {
    return ctx.ToScreen(transform().TransformPoint({local.x, local.y, 0}));
}

void Graphic::ScreenCorners(const UiDrawContext& ctx, const Rect& r, Vec2 out[4]) const {
    Mat34 m = transform().localToWorldMatrix();
    out[0] = ctx.ToScreen(m.MultiplyPoint({r.x, r.y, 0}));
    out[1] = ctx.ToScreen(m.MultiplyPoint({r.x, r.yMax(), 0}));
    out[2] = ctx.ToScreen(m.MultiplyPoint({r.xMax(), r.yMax(), 0}));
    out[3] = ctx.ToScreen(m.MultiplyPoint({r.xMax(), r.y, 0}));
}

void Graphic::VisitFields(FieldVisitor& v) {
    UIBehaviour::VisitFields(v);
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
    v.Field("material", material);
}

} // namespace platform
