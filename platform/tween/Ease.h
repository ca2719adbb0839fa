#pragma once
// Easing curves for tweens: each maps normalised time 0..1 to progress, 0 at the start and 1 at the end (Back
// and Elastic overshoot in between). Level data names them by these enum names.
#include <optional>
#include <span>
#include <string_view>

namespace platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease a tween gets when none is set; sequences default to Linear over their whole timeline.
constexpr Ease DEFAULT_EASE = Ease::OutQuad;
// How far Back eases overshoot.
constexpr float BACK_OVERSHOOT = 1.70158f;

// Progress at normalised time t. t is clamped to 0..1 and the ends are exact: 0 at t <= 0, 1 at t >= 1.
float EvaluateEase(Ease ease, float t);

// The enum name ("OutQuad"); EaseFromName is its inverse and returns nothing for an unknown name.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

// Every ease, in declaration order.
std::span<const Ease> AllEases();

} // namespace platform
