#include "platform/random/Random.h"

namespace platform {

int RandomStream::RangeInt(int a, int b) {
    if (b <= a)
        return a;
    uint32_t span = uint32_t(int64_t(b) - int64_t(a));
    // Rejects the low values that would make some results one draw more likely than others.
    uint32_t threshold = (0u - span) % span;
    uint32_t draw = NextUInt32();
    while (draw < threshold)
        draw = NextUInt32();
    return int(int64_t(a) + int64_t(draw % span));
}

float RandomStream::Value() {
    // 24 random bits: every result is exact in a float, and the largest is exactly 1.
    return float(NextUInt32() >> 8) / 16777215.0f;
}

float RandomStream::RangeFloat(float a, float b) {
    float t = Value();
    if (t >= 1.0f)
        return b;
    float value = a + (b - a) * t;
    // Rounding may step just past b; the range stays closed.
    float lo = a < b ? a : b, hi = a < b ? b : a;
    return value < lo ? lo : (value > hi ? hi : value);
}

Vec2 RandomStream::InsideUnitCircle() {
    // Rejection from the square: plain arithmetic, so the point is the same on every machine.
    for (;;) {
        Vec2 p{RangeFloat(-1, 1), RangeFloat(-1, 1)};
        if (p.SqrMagnitude() <= 1.0f)
            return p;
    }
}

void Random::Seed(uint32_t seed) {
    Stream().Seed(seed);
}

RandomStream& Random::Stream() {
    static RandomStream stream(std::random_device{}());
    return stream;
}

int Random::WeightedIndex(std::span<const int> percents, int roll) {
    int sum = 0;
    for (size_t i = 0; i < percents.size(); ++i) {
        sum += percents[i];
        if (sum > roll)
            return int(i);
    }
    return -1;
}

} // namespace platform
