/*
 * Computes easing progress and translates between eases and their names. EvaluateEase settles the
 * ends itself and hands only the open interval to Curve, which picks a formula and shares the
 * power and bounce helpers between the In, Out and InOut forms. One constant table serves both
 * name lookups and, through ALL, the list of eases.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace platform {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

// A new ease needs a row here and a larger array size as well as a case in Curve; without the row
// EaseName falls back to "Linear" and EaseFromName cannot find it. Row order is what AllEases
// returns.
constexpr std::array<std::pair<Ease, std::string_view>, 31> EASES{{
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

constexpr std::array<Ease, EASES.size()> ALL = [] {
    std::array<Ease, EASES.size()> all{};
    for (size_t i = 0; i < EASES.size(); ++i)
        all[i] = EASES[i].first;
    return all;
}();

// In-power curve t^n and its mirrored forms.
float InPow(float t, int n) {
    return std::pow(t, static_cast<float>(n));
}
// InPow turned half a circle about the middle: for n = 2, t = 0.25 gives 1 - 0.75^2 = 0.4375.
float OutPow(float t, int n) {
    return 1 - std::pow(1 - t, static_cast<float>(n));
}
// The factor 2^(n-1) makes both halves meet at 0.5: for n = 3, 4 * 0.5^3 = 0.5.
float InOutPow(float t, int n) {
    return t < 0.5f ? std::pow(2.f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                    : 1 - std::pow(-2 * t + 2, static_cast<float>(n)) / 2;
}

// Four parabolas of equal steepness, each shifted so its low point lies inside its own stretch.
// They touch 1 at every joint, since N equals D squared: at t = 1/D the first gives 7.5625 /
// 7.5625 = 1. The later low points climb through 0.75, 0.9375 and 0.984375, so the rebounds
// shrink.
float OutBounce(float t) {
    constexpr float N = 7.5625f;
    constexpr float D = 2.75f;
    if (t < 1 / D)
        return N * t * t;
    if (t < 2 / D) {
        t -= 1.5f / D;
        return N * t * t + 0.75f;
    }
    if (t < 2.5f / D) {
        t -= 2.25f / D;
        return N * t * t + 0.9375f;
    }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}

// Expects t strictly between 0 and 1. Some formulas miss the exact ends, such as InExpo, which
// would give 2^-10 at t = 0, so callers go through EvaluateEase.
float Curve(Ease ease, float t) {
    constexpr float C1 = BACK_OVERSHOOT;
    constexpr float C2 = C1 * 1.525f;
    // One more than C1, so that InBack ends on C3 - C1 = 1.
    constexpr float C3 = C1 + 1;
    constexpr float C4 = 2 * PI / 3;
    constexpr float C5 = 2 * PI / 4.5f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * PI / 2);
    case Ease::OutSine:
        return std::sin(t * PI / 2);
    case Ease::InOutSine:
        return -(std::cos(PI * t) - 1) / 2;
    case Ease::InQuad:
        return InPow(t, 2);
    case Ease::OutQuad:
        return OutPow(t, 2);
    case Ease::InOutQuad:
        return InOutPow(t, 2);
    case Ease::InCubic:
        return InPow(t, 3);
    case Ease::OutCubic:
        return OutPow(t, 3);
    case Ease::InOutCubic:
        return InOutPow(t, 3);
    case Ease::InQuart:
        return InPow(t, 4);
    case Ease::OutQuart:
        return OutPow(t, 4);
    case Ease::InOutQuart:
        return InOutPow(t, 4);
    case Ease::InQuint:
        return InPow(t, 5);
    case Ease::OutQuint:
        return OutPow(t, 5);
    case Ease::InOutQuint:
        return InOutPow(t, 5);
    case Ease::InExpo:
        return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo:
        return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                        : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
        // Dips below zero before rising: at t = 0.5 it is about 0.338 - 0.425 = -0.088.
        return C3 * t * t * t - C1 * t * t;
    case Ease::OutBack:
        return 1 + C3 * std::pow(t - 1, 3.f) + C1 * (t - 1) * (t - 1);
    case Ease::InOutBack:
        return t < 0.5f ? (4 * t * t * ((C2 + 1) * 2 * t - C2)) / 2
                        : ((2 * t - 2) * (2 * t - 2) * ((C2 + 1) * (t * 2 - 2) + C2) + 2) / 2;
    case Ease::InElastic:
        return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * C4);
    case Ease::OutElastic:
        return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * C4) + 1;
    case Ease::InOutElastic:
        // The phase 11.125 puts the sine at -1 when t = 0.5, so both halves give 0.5 there and
        // join without a jump.
        return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * C5)) / 2
                        : (std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * C5)) / 2 + 1;
    case Ease::InBounce:
        // The In form is the Out form with time and progress both reversed; InOutBounce squeezes
        // one of each into half the time and half the height.
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

} // namespace

// The first test is written as !(t > 0) so that NaN also yields 0 instead of running through the
// curves.
float EvaluateEase(Ease ease, float t) {
    // Exact ends matter: int tweens and chained sequence legs rely on landing on the end value itself.
    if (!(t > 0))
        return 0;
    if (t >= 1)
        return 1;
    return Curve(ease, t);
}

std::string_view EaseName(Ease ease) {
    for (const auto& [e, name] : EASES)
        if (e == ease)
            return name;
    return "Linear";
}

// The match is exact, including case; "outquad" finds nothing.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [e, n] : EASES)
        if (n == name)
            return e;
    return std::nullopt;
}

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const Ease> AllEases() {
    return ALL;
}

} // namespace platform
