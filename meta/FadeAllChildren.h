#pragma once
// Fades every active picture and text below its object at once.
#include "platform/scene/Component.h"

class FadeAllChildren : public platform::Component {
public:
    // Interface pictures and texts. A duration of 0 or less sets the alpha at once, clamped to [0, 1].
    void FadeUI(float alpha, float duration);
    // World sprites and texts.
    void FadeObject(float alpha, float duration);
};
