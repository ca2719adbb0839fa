/*
 * Carries reward pieces along a path and works out the figures that go with them. Fly chains three
 * phases, appearing, flying and vanishing, where the end of one tween starts the next. The
 * callbacks outlive the call, so they hold a Ref to the piece and test it before touching it.
 */
#include "meta/RewardFlight.h"

#include <algorithm>
#include <cmath>

#include "core/SoundManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Graphic.h"

using namespace platform;

// With last 40, ratio 2.5 and amount 10, one launch gives 42 (2.5 rounds to 2) and three give 48
// (7.5 rounds to 8). A fifth step would be 12.5, which the cap cuts to 10, so the result is 50
// exactly.
int RewardFlight::StepValue(int last, double ratio, int launched, int amount) {
    // Rounded to the nearest whole number, halves to even (the default rounding mode).
    const double step = std::min(ratio * launched, double(amount));
    return last + int(std::nearbyint(step));
}

int RewardFlight::BonusCoinPieces(int coin, int extraCoin) {
    if (coin <= 0)
        return 0;
    // 10 coins with level 2 give 3.33 + 2, rounded up to 6 pieces; 100 coins hit the limit of 10.
    return std::clamp(int(std::ceil(double(coin) / 3.0 + extraCoin)), 1, 10);
}

void RewardFlight::PlayClip(const AssetRef& clip) {
    if (!clip.empty())
        SoundManager::PlaySound(clip.address, false, false);
}

void RewardFlight::SpinLight(GameObject* light) {
    if (!light)
        return;
    TransformTweens::LocalRotate(light->transform(), {0, 0, 360}, 1, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .SetUpdate(UpdateMode::Unscaled);
}

std::vector<Vec3> RewardFlight::BannerPath(Vec3 start, GameObject* home, GameObject* fallback,
                                           Vec3 fallbackOffset) {
    Vec3 end = start;
    if (home)
        end = home->transform().position();
    else if (fallback)
        end = fallback->transform().position() + fallbackOffset;
    // The bend is one unit right and up from the start, not halfway. Without a destination it
    // collapses too, so the piece stays in place.
    const Vec3 middle = end == start ? start : start + Vec3{1, 1, 0};
    return {start, middle, end};
}

namespace {
void SetAlpha(GameObject& piece, float alpha) {
    for (Graphic* g : piece.GetComponentsInChildren<Graphic>(true))
        g->color.a = alpha;
}

TweenHandle Fade(GameObject& piece, float to, float duration) {
    Ref<GameObject> ref(&piece);
    Graphic* g = piece.GetComponent<Graphic>();
    // The starting alpha comes from the piece's own Graphic, or is 1 without one, while each step
    // writes to the graphics of its children as well.
    float from = g ? g->color.a : 1;
    return Tweens::Virtual(from, to, duration,
                           [ref](float a) {
                               if (GameObject* p = ref.Get())
                                   SetAlpha(*p, a);
                           })
        .SetTarget(TransformTweens::Key(piece.transform()))
        .SetUpdate(UpdateMode::Unscaled);
}
} // namespace

void RewardFlight::Fly(GameObject& piece, std::vector<Vec3> path, const RewardFlightLeg& leg,
                       std::function<void()> onArrive, std::function<void()> onDone) {
    Ref<GameObject> ref(&piece);
    auto vanish = [ref, leg, onArrive, onDone] {
        GameObject* p = ref.Get();
        if (!p)
            return;
        // A piece destroyed before landing returns above, so neither onArrive nor onDone runs for
        // it.
        if (onArrive)
            onArrive();
        TransformTweens::Scale(p->transform(), leg.vanishScale, leg.vanishTime)
            .SetUpdate(UpdateMode::Unscaled);
        Fade(*p, 0, leg.vanishTime).OnComplete([ref, onDone] {
            if (onDone)
                onDone();
            if (GameObject* q = ref.Get())
                Destroy(q);
        });
    };
    auto fly = [ref, path, leg, vanish] {
        GameObject* p = ref.Get();
        if (!p)
            return;
        TransformTweens::Path(p->transform(), path, leg.flyTime)
            .SetEase(Ease::InCubic)
            .SetUpdate(UpdateMode::Unscaled)
            .OnComplete(vanish);
    };
    piece.transform().SetLocalScale({leg.appearScale, leg.appearScale, 1});
    if (leg.fadeIn)
        SetAlpha(piece, 0);
    if (leg.appearTime <= 0) {
        piece.transform().SetLocalScale({1, 1, 1});
        if (leg.fadeIn)
            SetAlpha(piece, 1);
        fly();
        return;
    }
    TransformTweens::Scale(piece.transform(), Vec3{1, 1, 1}, leg.appearTime).SetUpdate(UpdateMode::Unscaled);
    // This fade also acts as the timer of the appearing phase: its completion launches the flight,
    // even when the piece was opaque from the start.
    Fade(piece, 1, leg.appearTime).OnComplete(fly);
}
