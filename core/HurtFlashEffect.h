#pragma once
// Tints a skeleton with a fill colour when its owner is hit: a few quick full-strength blinks (Flash), or one
// smooth fade from full strength to nothing (Fade). It writes the renderer's own property block, so other
// skeletons of the same kind never flash with it.
#include <string>

#include "platform/render/Drawable.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

class HurtFlashEffect : public platform::Component {
public:
    int flashCount = 3; // blinks per Flash; a negative value becomes 3 when a flash starts
    platform::Color flashColor = platform::Color::White();
    float interval = 0.016666668f; // seconds of each lit and each unlit half of a blink
    float fadeTime = 2;            // seconds
    std::string fillPhaseProperty = std::string(platform::FILL_PHASE_PROPERTY);
    std::string fillColorProperty = std::string(platform::FILL_COLOR_PROPERTY);

    // One blink sequence; several may overlap.
    void Flash();
    // The fade over fadeTime; the argument is ignored. A running fade starts again from full strength.
    void Fade(float value);

    void VisitFields(platform::FieldVisitor& v) override;

private:
    // False when there is no renderer on this object.
    bool Prepare();
    void Apply();
    platform::Routine FlashRoutine();
    platform::Routine IFade();

    platform::MaterialPropertyBlock mpb;
    platform::Ref<platform::Drawable> m_meshRenderer;
    platform::RoutineHandle m_fadeTimer;
};
