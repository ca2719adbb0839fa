#pragma once
// A value between a minimum and a maximum shown by a fill and a handle (volume, progress displays). While
// interactable, pressing or dragging along it sets the value.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class RectTransform;

class Slider final : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Stretched from the start of the track to the value (its anchors are written).
    Ref<RectTransform> fillRect;
    // Anchored at the value.
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return m_value; }
    // Clamped (and rounded with wholeNumbers); raises onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 along the direction.
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void Awake() override;
    void ApplyLayout() override;
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void VisitFields(FieldVisitor& v) override;

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 screenPoint);
    float m_value = 0;
};

} // namespace platform
