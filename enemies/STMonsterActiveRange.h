#pragma once
// The range trigger on a monster's child: tells the monster when the hero's body (not its feet) comes in
// and goes out.
#include "platform/scene/Component.h"

class STMonsterActiveRange : public platform::Component {
public:
    // The hero's body collider sits at least this high over its feet; lower colliders are its feet.
    static constexpr float BODY_OFFSET_Y = 0.5f;

    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;

private:
    void Relay(platform::Collider2D& other, const char* method);
};
