#pragma once
// Tweens of one value read and written through closures: float, int, Vec2, Vec3, Color and Rect, plus Euler
// rotations in degrees. The closures are the whole link to the property, so transform, UI and audio shortcuts
// are thin wrappers that build them.
#include "platform/math/Vector.h"
#include "platform/tween/Tween.h"

#include <cmath>
#include <functional>
#include <utility>

namespace platform {

// How a value type blends, adds and scales. Floats land exactly on the end at t = 1.
template <class T> struct TweenValueTraits { static constexpr bool SUPPORTED = false; };

namespace detail {
inline float LerpFloat(float a, float b, float t) {
    return t >= 1 ? b : (t <= 0 ? a : a + (b - a) * t);
}
} // namespace detail

template <> struct TweenValueTraits<float> {
    static constexpr bool SUPPORTED = true;
    static float Lerp(float a, float b, float t) { return detail::LerpFloat(a, b, t); }
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Scale(float a, double s) { return static_cast<float>(a * s); }
};

// Whole steps: start + round(change x progress), so counters show every integer and end on the target.
template <> struct TweenValueTraits<int> {
    static constexpr bool SUPPORTED = true;
    static int Lerp(int a, int b, float t) {
        if (t >= 1)
            return b;
        return a + static_cast<int>(std::lround(static_cast<double>(b - a) * t));
    }
    static int Add(int a, int b) { return a + b; }
    static int Sub(int a, int b) { return a - b; }
    static int Scale(int a, double s) { return static_cast<int>(std::llround(a * s)); }
};

template <> struct TweenValueTraits<Vec2> {
    static constexpr bool SUPPORTED = true;
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        return {detail::LerpFloat(a.x, b.x, t), detail::LerpFloat(a.y, b.y, t)};
    }
    static Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
    static Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
    static Vec2 Scale(Vec2 a, double s) { return a * static_cast<float>(s); }
};

template <> struct TweenValueTraits<Vec3> {
    static constexpr bool SUPPORTED = true;
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        return {detail::LerpFloat(a.x, b.x, t), detail::LerpFloat(a.y, b.y, t),
                detail::LerpFloat(a.z, b.z, t)};
    }
    static Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
    static Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
    static Vec3 Scale(Vec3 a, double s) { return a * static_cast<float>(s); }
};

template <> struct TweenValueTraits<Color> {
    static constexpr bool SUPPORTED = true;
    static Color Lerp(Color a, Color b, float t) {
        return {detail::LerpFloat(a.r, b.r, t), detail::LerpFloat(a.g, b.g, t),
                detail::LerpFloat(a.b, b.b, t), detail::LerpFloat(a.a, b.a, t)};
    }
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Scale(Color a, double s) {
        const float f = static_cast<float>(s);
        return {a.r * f, a.g * f, a.b * f, a.a * f};
    }
};

template <> struct TweenValueTraits<Rect> {
    static constexpr bool SUPPORTED = true;
    static Rect Lerp(Rect a, Rect b, float t) {
        return {detail::LerpFloat(a.x, b.x, t), detail::LerpFloat(a.y, b.y, t),
                detail::LerpFloat(a.width, b.width, t), detail::LerpFloat(a.height, b.height, t)};
    }
    static Rect Add(Rect a, Rect b) { return {a.x + b.x, a.y + b.y, a.width + b.width, a.height + b.height}; }
    static Rect Sub(Rect a, Rect b) { return {a.x - b.x, a.y - b.y, a.width - b.width, a.height - b.height}; }
    static Rect Scale(Rect a, double s) {
        const float f = static_cast<float>(s);
        return {a.x * f, a.y * f, a.width * f, a.height * f};
    }
};

template <class T> class ValueTween : public PropertyTween {
public:
    using Traits = TweenValueTraits<T>;
    static_assert(Traits::SUPPORTED, "tweens support float, int, Vec2, Vec3, Color and Rect");

    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
        : PropertyTween(duration, DEFAULT_EASE), m_getter(std::move(getter)), m_setter(std::move(setter)),
          m_endArg(end) {}

    // A "from" tween: the property jumps to `from` now and tweens back to the value it had.
    void BeginFrom(T from) {
        m_isFrom = true;
        m_endArg = m_getter ? m_getter() : T{};
        m_fromArg = from;
        Write(FromStart());
    }

protected:
    void Capture() override {
        if (m_isFrom) {
            m_start = FromStart();
            m_end = m_endArg;
        } else {
            m_start = m_getter ? m_getter() : T{};
            m_end = m_relative ? Traits::Add(m_start, m_endArg) : m_endArg;
        }
        m_change = Traits::Sub(m_end, m_start);
        ResolveEnd();
    }

    // Kinds that read the end differently (shortest rotation) adjust m_end and m_change here.
    virtual void ResolveEnd() {}

    void Apply(int64_t increments, float eased, float, bool) override {
        if (increments == 0) {
            Write(Traits::Lerp(m_start, m_end, eased));
            return;
        }
        const T base = Traits::Add(m_start, Traits::Scale(m_change, static_cast<double>(increments)));
        Write(Traits::Lerp(base, Traits::Add(base, m_change), eased));
    }

    void OnRelativeChanged() override {
        if (m_isFrom && !IsStarted())
            Write(FromStart());
    }

    void Write(T value) {
        if (m_setter)
            m_setter(value);
    }

    std::function<T()> m_getter;
    std::function<void(T)> m_setter;
    T m_endArg;
    T m_fromArg{};
    bool m_isFrom = false;
    T m_start{};
    T m_end{};
    T m_change{};

private:
    T FromStart() const { return m_relative ? Traits::Add(m_endArg, m_fromArg) : m_fromArg; }
};

enum class RotateMode {
    Fast,          // the shortest way round on each axis (never more than 180 degrees)
    FastBeyond360, // exactly to the end value, whole turns included (current + 720 spins twice)
};

// Euler angles in degrees. Relative ("by") rotations always turn by the full amount.
class RotateTween final : public ValueTween<Vec3> {
public:
    RotateTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration,
                RotateMode mode)
        : ValueTween<Vec3>(std::move(getter), std::move(setter), end, duration), m_mode(mode) {}

    // The signed turn in (-180, 180] that reaches `to` from `from`.
    static float ShortestDelta(float from, float to) {
        float d = std::fmod(to - from, 360.f);
        if (d > 180.f)
            d -= 360.f;
        if (d <= -180.f)
            d += 360.f;
        return d;
    }

protected:
    void ResolveEnd() override {
        if (m_relative || m_isFrom || m_mode != RotateMode::Fast)
            return;
        m_change = {ShortestDelta(m_start.x, m_end.x), ShortestDelta(m_start.y, m_end.y),
                    ShortestDelta(m_start.z, m_end.z)};
        m_end = m_start + m_change;
    }

private:
    RotateMode m_mode;
};

} // namespace platform
