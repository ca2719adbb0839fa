/*
 * Hands out trailing places from a counter shared by the whole class, so a pickup's index is the
 * count at its own first collection.
 */
#include "level_objects/ObjectFollowable.h"

int ObjectFollowable::followableObjectsCollectedCount = 0;
platform::Event<const platform::Ref<platform::GameObject>&> ObjectFollowable::followableObjectCollectEvent;

void ObjectFollowable::OnCollected(const platform::Ref<platform::GameObject>& obj) {
    if (obj.Get() != &gameObject())
        return;
    ++followableObjectsCollectedCount;
    if (collected)
        return;
    collected = true;
    index = followableObjectsCollectedCount;
}
