#pragma once
// The floating "+N" of a coin pickup: credits the level coins through the hub at once, rises for half a
// second, fades for another half and removes itself. Its object carries a world text and may carry a
// drawn picture among its children.
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

class CoinSingleEffect : public platform::Component {
public:
    // Seconds the text rises (by 1 metre), then seconds it fades.
    static constexpr float RISE_SECONDS = 0.5f;
    static constexpr float FADE_SECONDS = 0.5f;

    // `coins` are units: one unit shows as (extra-coin level + 3) coins.
    void Init(int coins, platform::Vec3 position, platform::GameObject* parent);
    // The same text and motion without crediting: for coins already credited elsewhere (a chest).
    void Show(int coins, platform::Vec3 position, platform::GameObject* parent);
};
