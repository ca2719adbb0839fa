// Feeds arbitrary bytes to the skeleton and animator loaders and, when a file is accepted, plays it: every
// accepted file must pose, draw and evaluate without crashing or undefined behaviour.
#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonDrawList.h"
#include "platform/anim/SkeletonGhost.h"
#include "platform/animator/AnimatorController.h"
#include "platform/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace platform;

namespace {
// Runs an accepted skeleton through mixing, ghosting, drawing, skin changes and attachment
// lookups. Results are discarded, since only surviving the calls matters.
void PlaySkeleton(const std::shared_ptr<const SkeletonData>& data) {
    Skeleton skeleton(data);
    AnimationState state(data);
    SkeletonGhost ghost;
    ghost.SetActive(true);
    state.MixData().defaultMix = 0.1f;
    int track = 0;
    for (const Animation& a : data->animations) {
        // Uses tracks 0 to 3 at most, so a file with many animations stays cheap; a fifth
        // animation ends the loop.
        if (track > 3)
            break;
        auto e = state.SetAnimation(track, a.name, track % 2 == 0);
        // Track 1 queues with a positive delay and the others with a negative one, so both signs
        // are exercised.
        state.AddAnimation(track, a.name, false, track == 1 ? 0.5f : -0.1f);
        state.AddEmptyAnimation(track, 0.2f, 0);
        // Replaces the track's animation from inside its own event callback, so the state must
        // cope with a track changing while it reports events.
        if (e)
            e->onEvent = [&state](TrackEntry& entry, const AnimationEvent&) {
                state.SetAnimation(entry.TrackIndex(), entry.AnimationName(), false);
            };
        ++track;
    }
    // Steps cover a normal frame, long jumps and no time at all; the flip is on only for 3 and 100
    // seconds.
    for (float dt : {0.016f, 0.25f, 3.0f, 0.0f, 100.0f}) {
        state.Update(dt);
        state.Apply(skeleton);
        skeleton.SetFlipX(dt > 1);
        // Must follow Apply and the flip, so that the ghost and the draw list read this step's
        // pose.
        skeleton.UpdateWorldTransform();
        ghost.Update(dt, skeleton);
        std::vector<DrawPolygon> out;
        ghost.AppendDrawList(out);
        AppendDrawList(skeleton, out);
    }
    for (size_t i = 0; i < data->skins.size() && i < 4; ++i)
        skeleton.SetSkin(data->skins[i]);
    // Attachment names come from the default skin, while the loop above may have left another skin
    // active.
    for (const SlotData& s : data->slots) {
        for (const auto& [name, attachment] :
             data->DefaultSkin().SlotAttachments(data->FindSlotIndex(s.name)))
            skeleton.AttachmentWorldVertices(s.name, name);
    }
    state.ClearTracks();
}

void PlayAnimator(const std::shared_ptr<const AnimatorData>& data) {
    AnimatorController animator(data);
    int plays = 0;
    // Every third play starts another from within the callback. The counter also limits nesting:
    // play 3 restarts the layer, and if that reports back as play 4, it goes no further.
    animator.onPlay = [&](int layer, const AnimatorState&, float) {
        if (++plays % 3 == 0)
            animator.Play(animator.Data().layers[size_t(layer)].states.front().name, layer);
    };
    // Stands in for how many times a state has played through: frame n sees about 0.3n, so it
    // first passes 1 on frame 4, with 1.2.
    float passes = 0;
    for (int frame = 0; frame < 8; ++frame) {
        for (const AnimatorParameter& p : data->parameters) {
            switch (p.type) {
            case AnimatorParameterType::Trigger:
                animator.SetTrigger(p.name);
                break;
            case AnimatorParameterType::Bool:
                animator.SetBool(p.name, frame % 2 == 0);
                break;
            case AnimatorParameterType::Int:
                animator.SetInteger(p.name, frame);
                break;
            case AnimatorParameterType::Float:
                animator.SetFloat(p.name, float(frame) * 0.5f);
                break;
            }
        }
        animator.Update(0.02f, [&](int) { return passes; });
        passes += 0.3f;
        if (frame == 4)
            for (int l = 0; l < animator.LayerCount(); ++l)
                animator.NotifyStateDone(l);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool quiet = [] {
        Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    // The same bytes go to both parsers independently; a null result means the file was refused
    // and there is nothing to play.
    if (auto skeleton = SkeletonData::Parse(text, "fuzz.json"))
        PlaySkeleton(skeleton);
    if (auto animator = AnimatorData::Parse(text, "fuzz.json"))
        PlayAnimator(animator);
    Log::ResetForTests(); // the error list and log-once keys would otherwise grow with every input
    return 0;
}
