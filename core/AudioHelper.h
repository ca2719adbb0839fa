#pragma once
// Sits on every sound the SoundManager spawns: starts the source flat or at a place, and removes its own
// object once a one-shot has finished.
#include "platform/audio/AudioSource.h"
#include "platform/math/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

class AudioHelper : public platform::Component {
public:
    platform::Ref<platform::AudioSource> m_source;

    // Flat: the source stops being positional.
    void Play(const platform::AudioClipPtr& clip, bool loop);
    // Positional at (x, y, 0), heard up to `distance` metres away.
    void Play3D(const platform::AudioClipPtr& clip, float distance, bool loop, platform::Vec2 position);
    // Waits until the source no longer plays, then destroys this object.
    platform::Routine WaitComplete();

    void VisitFields(platform::FieldVisitor& v) override;
};
