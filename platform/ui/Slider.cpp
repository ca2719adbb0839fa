/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. A press or
 * drag becomes a fraction of the track, then a value, and goes through SetValue, which clamps,
 * updates the visuals and notifies. A value loaded from data skips that path, so Awake clamps it,
 * and each layout pass writes the anchors again.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/RectTransform.h"

EMBER_ENUM_NAMES(platform::Slider::Direction, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2},
                 {"TopToBottom", 3})

namespace platform {

// The bounds are ordered first because std::clamp is undefined when the low one exceeds the high
// one, and a reversed range is allowed here.
float Slider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    float old = m_value;
    SetValueWithoutNotify(v);
    // Compares the stored result, not the argument, so with wholeNumbers a move from 3 to 3.2
    // rounds back to 3 and raises nothing.
    if (m_value != old)
        onValueChanged.Invoke(m_value);
}

void Slider::SetValueWithoutNotify(float v) {
    m_value = Clamp(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero and count as the start. A reversed range works as it is:
    // from 10 to 0, a value of 2.5 gives 0.75.
    if (maxValue == minValue)
        return 0;
    return std::clamp((m_value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.f, 1.f));
}

void Slider::Awake() {
    m_value = Clamp(m_value);
    UpdateVisuals();
}

void Slider::ApplyLayout() {
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    auto set = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 mn = fill->anchorMin(), mx = fill->anchorMax();
        set(mn, reversed ? 1 - n : 0);
        set(mx, reversed ? 1 : n);
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 mn = handle->anchorMin(), mx = handle->anchorMax();
        float at = reversed ? 1 - n : n;
        set(mn, at);
        set(mx, at);
        handle->SetAnchors(mn, mx);
    }
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    if (!IsInteractable())
        return;
    // The track is the fill's parent (the fill area) when there is one, else the slider itself.
    RectTransform* track = nullptr;
    if (RectTransform* fill = fillRect.Get())
        track = fill->parentRect();
    if (!track)
        track = rectTransform();
    Vec2 local;
    if (!track || !track->ScreenToLocal(screenPoint, local))
        return;
    Rect r = track->rect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float extent = vertical ? r.height : r.width;
    if (extent <= 0)
        return;
    // The offset from the track's origin as a share of its length: on a track 200 wide starting at
    // -100, a local x of 50 gives 0.75, or 0.25 when reversed. Points past the ends fall outside
    // 0..1 and are clamped by SetNormalizedValue.
    float t = vertical ? (local.y - r.y) / extent : (local.x - r.x) / extent;
    SetNormalizedValue(reversed ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    SetFromPointer(e.position);
}

void Slider::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("fillRect", fillRect);
    v.Field("handleRect", handleRect);
    v.Field("direction", direction);
    v.Field("minValue", minValue);
    v.Field("maxValue", maxValue);
    v.Field("wholeNumbers", wholeNumbers);
    v.Field("value", m_value);
    v.Field("onValueChanged", onValueChanged.bindings);
}

} // namespace platform
