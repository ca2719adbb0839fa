/*
 * Puts an animated skeleton into the interface tree by owning one UiSkeleton and forwarding to it.
 * Awake builds that instance from the asset address through a process-wide loader, unless
 * Initialize has already done so; Update then advances it, and DrawGraphic turns its polygons into
 * screen meshes. Until an instance exists the accessors return null, and updating and drawing do
 * nothing.
 */
#include "platform/ui/SkeletonGraphic.h"
#include "platform/util/ContentPaths.h"

#include <vector>

#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/UiSkeleton.h"

namespace platform {
namespace {

std::shared_ptr<const SkeletonData> DefaultLoader(std::string_view address) {
    return UiSkeleton::LoadCached(std::string(platform::LooseContentDir()) + "/" + std::string(address) +
                                  ".json");
}

// A function-local static, so the loader is ready at first use even if that happens during static
// initialisation.
SkeletonGraphic::DataLoader& Loader() {
    static SkeletonGraphic::DataLoader loader = DefaultLoader;
    return loader;
}

} // namespace

SkeletonGraphic::SkeletonGraphic() {
    raycastTarget = false;
}
// Defined here, where UiSkeleton is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
SkeletonGraphic::~SkeletonGraphic() = default;

// An empty function restores the file loader.
void SkeletonGraphic::SetDataLoader(DataLoader loader) {
    Loader() = loader ? std::move(loader) : DataLoader(DefaultLoader);
}

Skeleton* SkeletonGraphic::skeleton() const {
    return m_instance ? &m_instance->skeleton() : nullptr;
}
AnimationState* SkeletonGraphic::animationState() const {
    return m_instance ? &m_instance->state() : nullptr;
}

// A repeated call replaces the instance, so pointers taken earlier from skeleton() or
// animationState() must be fetched again. When no data can be had, the existing instance stays.
void SkeletonGraphic::Initialize(std::shared_ptr<const SkeletonData> data) {
    if (!data && !skeletonDataAsset.empty())
        data = Loader()(skeletonDataAsset.address);
    if (!data)
        return;
    m_instance = std::make_unique<UiSkeleton>(data, initialSkinName, startingAnimation, startingLoop);
}

void SkeletonGraphic::Awake() {
    if (!m_instance)
        Initialize();
}

void SkeletonGraphic::Update(float dt) {
    if (!m_instance)
        return;
    float step = unscaledTime ? Time::unscaledDeltaTime() : dt;
    m_instance->Update(step * timeScale);
}

void SkeletonGraphic::DrawGraphic(UiDrawContext& ctx) {
    if (!m_instance)
        return;
    Color tint = FinalColor(ctx.alpha);
    if (tint.a <= 0)
        return;
    std::vector<UiSkeletonPolygon> polygons;
    m_instance->Build(polygons);
    Mat34 m = transform().localToWorldMatrix();
    std::vector<MeshVertex> vertices;
    for (const UiSkeletonPolygon& p : polygons) {
        vertices.clear();
        Color c = p.color * tint;
        for (Vec2 v : p.vertices) {
            // Skeleton units become reference units before the element's matrix applies: at scale
            // 100 a corner at (0.5, 1) lands at (50, 100) in element space.
            Vec2 local = v * skeletonScale;
            vertices.push_back({ctx.ToScreen(m.MultiplyPoint({local.x, local.y, 0})), c, {}});
        }
        ctx.renderer.DrawMesh(DrawSpace::Screen, vertices, p.triangles);
    }
}

void SkeletonGraphic::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("skeletonDataAsset", skeletonDataAsset);
    v.Field("initialSkinName", initialSkinName);
    v.Field("startingAnimation", startingAnimation);
    v.Field("startingLoop", startingLoop);
    v.Field("timeScale", timeScale);
    v.Field("unscaledTime", unscaledTime);
    v.Field("skeletonScale", skeletonScale);
}

} // namespace platform
