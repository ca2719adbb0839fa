#pragma once
// Plays its timeline once: on its key with true, or when the hero walks in.
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"

namespace platform {
class PlayableDirector;
}

class ObjectCutsceneIndependent : public platform::Component {
public:
    std::string m_triggerKey;

    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    bool played() const { return m_played; }

private:
    void Play();
    bool m_played = false;
    platform::Ref<platform::PlayableDirector> m_playable;
};
