#include "platform/math/Projectile.h"

#include <cmath>

namespace platform::Projectile {
namespace {
constexpr float MIN_FLIGHT_SECONDS = 1e-5f;

// Seconds to fall `height` metres from rest; none for a negative height.
std::optional<float> FallTime(float height, float gravity) {
    float square = -2.0f * height / gravity;
    if (!(square >= 0))
        return std::nullopt;
    return std::sqrt(square);
}
} // namespace

std::optional<Vec2> LaunchVelocity(Vec2 start, Vec2 end, float apexAboveEnd, float gravity) {
    if (!(gravity < 0))
        return std::nullopt;
    float apex = end.y + apexAboveEnd;
    if (apex < start.y) {
        // Already above the top: leave horizontally and fall the whole drop.
        std::optional<float> fall = FallTime(start.y - end.y, gravity);
        if (!fall || !(*fall > MIN_FLIGHT_SECONDS))
            return std::nullopt;
        return Vec2{(end.x - start.x) / *fall, 0.0f};
    }
    std::optional<float> rise = FallTime(apex - start.y, gravity), fall = FallTime(apexAboveEnd, gravity);
    if (!rise || !fall)
        return std::nullopt;
    float flight = *rise + *fall;
    if (!(flight > MIN_FLIGHT_SECONDS))
        return std::nullopt;
    return Vec2{(end.x - start.x) / flight, (end.y - start.y) / flight - gravity * flight / 2.0f};
}

} // namespace platform::Projectile
