#pragma once
// The flying reward pieces of the home view and the bonus banners: a piece appears, flies a curved path to
// a counter and fades out there, all on unscaled time, and the counter's shown value climbs in steps that
// end exactly on the true total.
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class GameObject;
}

struct RewardFlightLeg {
    float appearScale = 1; // scale when the piece appears (it grows or shrinks to 1)
    bool fadeIn = false;   // the piece starts transparent
    float appearTime = 0;  // seconds of unscaled time
    float flyTime = 0.8f;
    float vanishScale = 3; // scale reached while fading out on arrival
    float vanishTime = 0.5f;
};

class RewardFlight {
public:
    // The value the counter shows when a piece has landed: `last` plus `ratio` for every launched piece,
    // never past `amount`. `launched` counts the pieces launched so far, one more once all have launched.
    static int StepValue(int last, double ratio, int launched, int amount);
    // Coin pieces of a bonus banner: a third of the amount plus the extra-coin level, rounded up, at most 10.
    static int BonusCoinPieces(int coin, int extraCoin);

    // A clip of the banners and bursts; an empty one plays nothing.
    static void PlayClip(const platform::AssetRef& clip);
    // The banner light's three turns of a second each, on unscaled time.
    static void SpinLight(platform::GameObject* light);
    // From a banner's icon to the home view's landing point while it exists, else to the fallback moved by
    // `fallbackOffset`, else nowhere (all three points at the start).
    static std::vector<platform::Vec3> BannerPath(platform::Vec3 start, platform::GameObject* home,
                                                  platform::GameObject* fallback,
                                                  platform::Vec3 fallbackOffset);

    // Flies `piece` through `path` (Catmull-Rom, in-cubic); `onArrive` runs when it reaches the end, `onDone`
    // when it has faded out, just before the piece is destroyed.
    static void Fly(platform::GameObject& piece, std::vector<platform::Vec3> path, const RewardFlightLeg& leg,
                    std::function<void()> onArrive, std::function<void()> onDone);
};

// Counts launches and landings of one burst, shared by the pieces' callbacks.
struct RewardBurst {
    int pieces = 0;
    int launched = 0;
    bool allLaunched = false;
    int LaunchCounter() const { return allLaunched ? pieces + 1 : launched; }
};
