#pragma once
// A stone pillar of the older kind: every entry of the hero into its area costs one heart.
#include "platform/scene/Component.h"

class ObjecPillar : public platform::Component {
public:
    void OnTriggerEnter2D(platform::Collider2D& other) override;
};
