/*
 * Credits a coin pickup and plays its floating text as a chain of tweens: a rise, then a fade,
 * then the removal of the object. Init credits the units through GameController and hands over to
 * Show, which can also run alone. The later steps start long after Show has returned, so they
 * reach their objects through Ref handles checked at the time of use.
 */
#include "level/CoinSingleEffect.h"

#include "core/MainModel.h"
#include "level/GameController.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {
TweenHandle FadeTo(const Ref<Drawable>& drawable, float seconds) {
    return Tweens::To([drawable] { return drawable ? drawable->color.a : 0.f; },
                      [drawable](float a) {
                          if (Drawable* d = drawable.Get())
                              d->color.a = a;
                      },
                      0.f, seconds);
}
} // namespace

void CoinSingleEffect::Init(int coins, Vec3 position, GameObject* parent) {
    // The units are credited before the text has moved.
    GameController::UpdateCoin(coins);
    Show(coins, position, parent);
}

void CoinSingleEffect::Show(int coins, Vec3 position, GameObject* parent) {
    GameObject& self = gameObject();
    self.SetActive(true);
    TextRenderer* text = self.GetComponentInChildren<TextRenderer>(true);
    // At extra-coin level 2, 4 units read "+20": 4 x (2 + 3).
    if (text)
        text->text = "+" + std::to_string(coins * (MainModel::extraCoin + 3));
    self.SetParent(parent, false);
    Transform& t = self.transform();
    // Placed after the parenting, so the pose is set under the new parent.
    t.SetPosition(position);
    t.SetLocalScale({1, 1, 1});
    t.SetLocalRotation(Quat());
    Drawable* picture = nullptr;
    // The first drawable other than the text counts as the picture; further ones do not fade.
    for (Drawable* d : self.GetComponentsInChildren<Drawable>(true))
        if (d != text) {
            picture = d;
            break;
        }
    Ref<GameObject> selfRef = &self;
    Ref<Drawable> textRef = text;
    Ref<Drawable> pictureRef = picture;
    TransformTweens::MoveY(t, position.y + 1, RISE_SECONDS).OnComplete([selfRef, textRef, pictureRef] {
        if (pictureRef)
            FadeTo(pictureRef, FADE_SECONDS).SetTarget(pictureRef->gameObject().GetInstanceID());
        auto done = [selfRef] {
            if (GameObject* g = selfRef.Get()) {
                Tweens::KillTarget(g->GetInstanceID());
                Destroy(g);
            }
        };
        // Without a text there is no fade to wait for, so a delayed call of the same length
        // removes the object.
        if (!textRef) {
            Tweens::DelayedCall(FADE_SECONDS, done);
            return;
        }
        FadeTo(textRef, FADE_SECONDS).OnComplete(done);
    });
}
