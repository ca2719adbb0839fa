#pragma once
// What a placed coin and a loose coin do when the hero takes one: the collect sound, the sparkle left
// behind, the floating "+N", one unit of level coins.
#include <string>

#include "platform/math/Vector.h"
#include "platform/scene/Object.h"

namespace platform {
class GameObject;
}

namespace CoinPickup {
// Rises 1.5 m over RISE_SECONDS, then fades over FADE_SECONDS.
constexpr float TEXT_RISE = 1.5f;
constexpr float RISE_SECONDS = 0.5f;
constexpr float FADE_SECONDS = 0.5f;

// Plays the collect steps for `coin` (its effect and text children) and credits one unit. Does not
// destroy the coin.
void Collect(platform::GameObject& coin, const platform::Ref<platform::GameObject>& effect,
             const platform::Ref<platform::GameObject>& text, const std::string& audio);
// Floats a world text (its TextRenderer and pictures) up to `topY`, fades it and removes it.
void FloatText(platform::GameObject& text, float topY);
} // namespace CoinPickup
