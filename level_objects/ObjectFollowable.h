#pragma once
// Base of the pickups that trail behind the hero once collected (door keys): each takes the next trailing
// place of the level, counted from 1.
#include "platform/event/Event.h"
#include "platform/scene/Component.h"

class ObjectFollowable : public platform::Component {
public:
    int index = 0;
    bool collected = false;

    static int followableObjectsCollectedCount;
    static platform::Event<const platform::Ref<platform::GameObject>&> followableObjectCollectEvent;

    // The level's count back to 0 (a level starts).
    static void ResetCount() { followableObjectsCollectedCount = 0; }

protected:
    // Takes the next trailing place when `obj` is this pickup's own object.
    void OnCollected(const platform::Ref<platform::GameObject>& obj);
};
