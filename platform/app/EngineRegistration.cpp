#include "platform/app/EngineRegistration.h"

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationSystem.h"
#include "platform/app/demo/DemoComponents.h"
#include "platform/asset/AssetSystem.h"
#include "platform/asset/Assets.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/Confiner2D.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleSystemManager.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/timeline/TimelineAsset.h"
#include "platform/timeline/TimelineSystem.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {
// A confiner's bounding object: the world box of the first collider on it (a trigger box drawn around the
// level is the usual shape). None while that collider has no shapes (disabled, or scaled to nothing).
std::optional<Rect> ColliderBox(GameObject& shapeObject) {
    const Collider2D* c = shapeObject.GetComponent<Collider2D>();
    if (!c || c->shapeCount() == 0)
        return std::nullopt;
    const Bounds2D b = c->bounds();
    return Rect{b.min().x, b.min().y, b.size().x, b.size().y};
}

// Timelines by catalogue address ("json" assets), read in the frame a director first needs one and parsed
// once; the library keeps the parsed asset, so the JSON is let go at once.
std::shared_ptr<const TimelineAsset> TimelineFromCatalogue(std::string_view address) {
    const std::string name(address);
    auto op = Assets::LoadAsync<nlohmann::json>(name);
    Assets::WaitForCompletion(op);
    std::shared_ptr<const TimelineAsset> asset;
    if (op->Succeeded() && op->Result()) {
        const CatalogueAsset* entry =
            Assets::GetCatalogue() ? Assets::GetCatalogue()->FindAsset(name) : nullptr;
        asset = TimelineAsset::FromJson(*op->Result(), entry && !entry->file.empty() ? entry->file : name);
    } else {
        Log::Error("timeline", "timeline \"{0}\" could not be loaded: {1}", name,
                   op->IsDone() ? op->Error() : std::string("still loading"));
    }
    Assets::Release(op);
    return asset;
}
} // namespace

void RegisterEngineComponents() {
    RegisterRenderComponents();
    RegisterCameraComponents();
    RegisterTimelineComponents();
    RegisterAudioComponents();
    RegisterPhysicsComponents();
    RegisterUiComponents();
    RegisterAnimationComponents();
    RegisterParticleComponents();
    RegisterDemoComponents();
    // Where the modules meet.
    Confiner2D::SetShapeProvider(ColliderBox);
    TimelineLibrary::SetResolver(TimelineFromCatalogue);
    AssetSystem::Install();
    AudioSystem::Install();
    // Cameras settle after late update; drawing comes after them.
    CameraSystem::Install();
    TimelineSystem::Install();
    RenderSystem::Install();
    UiSystem::Install();
    TweenSystem::Install();
    AnimationSystem::Install();
    ParticleSystemManager::Install();
}

} // namespace platform
