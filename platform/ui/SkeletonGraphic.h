#pragma once
// A skeleton drawn inside an interface tree at its sibling position (the tutorial hand, chests, the combo
// showcase): the skeleton's origin sits on the element's pivot, one skeleton unit is `skeletonScale`
// reference units, colours combine with the graphic colour and the canvas groups. It animates on real time
// by default, so popups shown at time scale 0 still move.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/template/FieldVisitor.h"
#include "platform/ui/Graphic.h"

namespace platform {

class AnimationState;
class Skeleton;
class SkeletonData;
class UiSkeleton;

class SkeletonGraphic final : public Graphic {
public:
    SkeletonGraphic();
    ~SkeletonGraphic() override;

    // A skeleton file by address ("skeletons/test-figure" is content/skeletons/test-figure.json).
    AssetRef skeletonDataAsset;
    std::string initialSkinName;
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;
    bool unscaledTime = true;
    // Reference units per skeleton unit.
    float skeletonScale = 100;

    // Null until initialised with data. The same skin, track and listener calls as world skeletons.
    Skeleton* skeleton() const;
    AnimationState* animationState() const;
    // Builds the instance from data (the asset's when null is given), with the skin and starting animation.
    void Initialize(std::shared_ptr<const SkeletonData> data = nullptr);

    void Awake() override;
    void Update(float dt) override;
    void DrawGraphic(UiDrawContext& ctx) override;
    void VisitFields(FieldVisitor& v) override;

    // Turns an address into skeleton data; the default reads content/<address>.json once per address.
    using DataLoader = std::function<std::shared_ptr<const SkeletonData>(std::string_view address)>;
    static void SetDataLoader(DataLoader loader);

private:
    std::unique_ptr<UiSkeleton> m_instance;
};

} // namespace platform
