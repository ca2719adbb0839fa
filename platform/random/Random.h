#pragma once
// Seedable random numbers. The game draws from one global stream (drops, rolls, reels, shake); a system that
// must not disturb it owns a RandomStream. Sequences depend only on the seed: the draws are built from the
// standard Mersenne Twister with our own arithmetic, so every machine sees the same numbers.
#include "platform/math/Vector.h"

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <vector>

namespace platform {

class RandomStream {
public:
    explicit RandomStream(uint32_t seed = 5489u) : m_engine(seed) {}
    void Seed(uint32_t seed) { m_engine.seed(seed); }

    uint32_t NextUInt32() { return uint32_t(m_engine()); }
    // Uniform in [a, b); a when b <= a.
    int RangeInt(int a, int b);
    // Uniform in [a, b], both ends included.
    float RangeFloat(float a, float b);
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform over the disc of radius 1.
    Vec2 InsideUnitCircle();
    // A uniformly chosen element; none for an empty list.
    template <class T> std::optional<T> Pick(std::span<const T> items) {
        if (items.empty())
            return std::nullopt;
        return items[size_t(RangeInt(0, int(items.size())))];
    }
    template <class T> std::optional<T> Pick(const std::vector<T>& items) {
        return Pick(std::span<const T>(items));
    }

private:
    std::mt19937 m_engine;
};

class Random {
public:
    // The global stream starts from a seed taken from the system; tests and replays call Seed.
    static void Seed(uint32_t seed);
    static RandomStream& Stream();

    static int RangeInt(int a, int b) { return Stream().RangeInt(a, b); }
    static float RangeFloat(float a, float b) { return Stream().RangeFloat(a, b); }
    static float Value() { return Stream().Value(); }
    static Vec2 InsideUnitCircle() { return Stream().InsideUnitCircle(); }
    template <class T> static std::optional<T> Pick(const std::vector<T>& items) {
        return Stream().Pick(items);
    }
    template <class T> static std::optional<T> Pick(std::span<const T> items) { return Stream().Pick(items); }

    // The first index whose running sum of `percents` exceeds `roll`; -1 when none does.
    // ({10, 10, 20}, 9) -> 0, (…, 10) -> 1, (…, 40) -> -1.
    static int WeightedIndex(std::span<const int> percents, int roll);
};

} // namespace platform
