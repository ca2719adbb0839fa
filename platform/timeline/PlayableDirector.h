#pragma once
// Plays a timeline asset in the scene: cutscenes, boss introductions, idle sequences. Its clock is scaled
// game time (a cutscene freezes at time scale 0); the timeline system advances every playing director once
// per frame after Update and routines, before LateUpdate.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/timeline/TimelinePlayback.h"

namespace platform {

// Binds a track by name to an object, over the track's own path.
struct TrackBinding {
    std::string track;
    Ref<GameObject> target;
    void VisitFields(FieldVisitor& v) {
        v.Field("track", track);
        v.Field("target", target);
    }
};

class PlayableDirector final : public Component, public TimelinePlayback {
public:
    bool playOnAwake = true;

    // The timeline to play, by address (loaded through TimelineLibrary when first needed).
    void SetAssetAddress(std::string address);
    const std::string& assetAddress() const { return m_asset.address; }
    // A timeline given directly.
    void SetAsset(std::shared_ptr<const TimelineAsset> asset);
    const std::shared_ptr<const TimelineAsset>& asset() const { return m_loaded; }

    // Binds a track by name (kept across rebuilds); takes effect at the next graph build.
    void SetBinding(std::string_view trackName, GameObject* target);

    // One frame of playback (the timeline system calls this).
    void Tick(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& visitor) override;
    static void Reflect(TypeBuilder<PlayableDirector>& t);

protected:
    bool PrepareToPlay() override;
    void Bind(TimelineTrack& track) override;
    void EvaluateTracks(double time) override;
    void ReleaseTrack(TimelineTrack& track) override;
    GameObject* MarkerReceiver(TimelineTrack& track) override;

private:
    bool EnsureLoaded();
    GameObject* Resolve(const TimelineTrack& track);

    AssetRef m_asset;
    std::vector<TrackBinding> m_bindings;
    std::shared_ptr<const TimelineAsset> m_loaded;
    std::string m_failedAddress; // reported once
};

} // namespace platform

EMBER_ENUM_NAMES(DirectorWrapMode, {"None", 0}, {"Hold", 1}, {"Loop", 2})
