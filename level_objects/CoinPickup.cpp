/*
 * Runs the pickup in one call: sound, effect, floating text, then the credit. The effect and the
 * text move from the coin to the coin's parent, so they outlive a coin that its caller destroys.
 * Each then removes itself through the callback of its own animation or tween.
 */
#include "level_objects/CoinPickup.h"

#include "core/MainModel.h"
#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace CoinPickup {

void FloatText(GameObject& text, float topY) {
    Ref<GameObject> ref = &text;
    // The fade is chained to the end of the rise. The callbacks hold a Ref and test it, because
    // the text can be gone before either tween ends.
    TransformTweens::MoveY(text.transform(), topY, RISE_SECONDS).OnComplete([ref] {
        GameObject* g = ref.Get();
        if (!g)
            return;
        std::vector<Ref<Drawable>> drawables;
        for (Drawable* d : g->GetComponentsInChildren<Drawable>(true))
            drawables.emplace_back(d);
        Tweens::Virtual(1, 0, FADE_SECONDS, [drawables](float a) {
            for (const auto& d : drawables)
                if (Drawable* dr = d.Get())
                    dr->color.a = a;
        }).OnComplete([ref] {
            if (GameObject* t = ref.Get()) {
                Tweens::KillTarget(t->GetInstanceID());
                Destroy(t);
            }
        });
    });
}

void Collect(GameObject& coin, const Ref<GameObject>& effect, const Ref<GameObject>& text,
             const std::string& audio) {
    LevelObjects::Sound(audio);
    GameObject* parent = coin.parent();
    const Vec3 at = coin.transform().position();
    if (GameObject* e = effect.Get()) {
        e->SetParent(parent, false);
        // Set after the reparenting, so the effect ends up at the coin's world position whatever
        // its place was before.
        e->transform().SetPosition(at);
        e->SetActive(true);
        Ref<GameObject> eref = e;
        SkeletonAnimation* s = e->GetComponentInChildren<SkeletonAnimation>(true);
        const std::string anim = s && s->IsValid() ? s->CurrentAnimationName(0) : "";
        // Without a valid skeleton or a current animation, null goes in; PlayOnce then calls back
        // at once and the effect is still destroyed.
        LevelObjects::PlayOnce(anim.empty() ? nullptr : s, anim, [eref] {
            if (eref)
                Destroy(eref.Get(), 0.3f);
        });
    }
    if (GameObject* t = text.Get()) {
        if (TextRenderer* tr = t->GetComponentInChildren<TextRenderer>(true))
            tr->text = "+" + std::to_string(MainModel::extraCoin + 3);
        t->SetActive(true);
        t->SetParent(parent, true);
        t->transform().SetLocalRotation(Quat());
        // The target height counts from the coin, not from the text: a coin at y 2 sends it to
        // 3.5.
        FloatText(*t, at.y + TEXT_RISE);
    }
    GameController::UpdateCoin(1);
}

} // namespace CoinPickup
