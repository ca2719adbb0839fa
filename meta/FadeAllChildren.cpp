/*
 * Gathers the graphics or drawables under an object and passes them to one shared template, which
 * either writes the alpha at once or starts a separate tween for each item.
 */
#include "meta/FadeAllChildren.h"

#include <algorithm>

#include "platform/render/Drawable.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Graphic.h"

using namespace platform;

namespace {
template <class T> void Fade(std::vector<T*> items, float alpha, float duration) {
    for (T* item : items) {
        // Inactive items keep their alpha, so one switched on later appears as it was before the
        // fade.
        if (!item->gameObject().activeInHierarchy())
            continue;
        if (duration <= 0) {
            item->color.a = std::clamp(alpha, 0.f, 1.f);
            continue;
        }
        // The tween may outlive the item, so both lambdas look it up again on each call.
        Ref<T> ref(item);
        Tweens::To([ref] { return ref.Get() ? ref.Get()->color.a : 0.f; },
                   [ref](float a) {
                       if (T* i = ref.Get())
                           i->color.a = a;
                   },
                   alpha, duration)
            .SetTarget(item->gameObject().GetInstanceID());
    }
}
} // namespace

void FadeAllChildren::FadeUI(float alpha, float duration) {
    // Pictures and texts alike are graphics of the interface.
    Fade(gameObject().GetComponentsInChildren<Graphic>(), alpha, duration);
}

void FadeAllChildren::FadeObject(float alpha, float duration) {
    Fade(gameObject().GetComponentsInChildren<Drawable>(), alpha, duration);
}
