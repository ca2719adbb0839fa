#pragma once
// A skeletal animation clip: keyed bone and slot timelines plus named event keys, sampled into a pose.
#include "platform/math/Vector.h"

#include <string>
#include <vector>

namespace platform {

enum class CurveType { Linear, Stepped };

// One key; `curve` shapes the stretch from this key to the next one.
template <class T> struct AnimationKey {
    float time = 0; // seconds from the clip start
    T value{};
    CurveType curve = CurveType::Linear;
};

// Bone keys are relative to the setup pose: rotation degrees added, translation added, scale multiplied.
struct BoneTimeline {
    int bone = -1;
    std::vector<AnimationKey<float>> rotate;
    std::vector<AnimationKey<Vec2>> translate;
    std::vector<AnimationKey<Vec2>> scale;
};

// Slot keys are absolute: the colour as keyed, the attachment by name ("" hides the slot). Attachment keys
// are always stepped; before the first attachment key the slot shows its setup attachment.
struct SlotTimeline {
    int slot = -1;
    std::vector<AnimationKey<Color>> color;
    std::vector<AnimationKey<std::string>> attachment;
};

// A named event declared by the skeleton, with the payload its keys start from.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// One event key of a clip, fired when playback crosses `time` (once per loop).
struct AnimationEvent {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// Local bone values and slot state in the same order as the skeleton's bones and slots.
struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};
struct SlotPose {
    Color color;
    // The attachment name to show, or null to leave the slot as it is. Points into the skeleton data.
    const std::string* attachment = nullptr;
};
struct SkeletonPose {
    std::vector<BonePose> bones;
    std::vector<SlotPose> slots;
};

// Blends two poses: bone values linearly (rotation along the shorter arc), colours linearly; the
// attachment comes from `to` where it sets one, else from `from`.
SkeletonPose LerpPose(const SkeletonPose& from, const SkeletonPose& to, float t);
// The difference between two angles in degrees, in (-180, 180].
float AngleDelta(float fromDegrees, float toDegrees);

struct Animation {
    std::string name;
    float duration = 0; // seconds of one pass
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<AnimationEvent> events; // sorted by time

    // Writes the keyed values at `time` (seconds, clamped to the keys) into `pose`. `setup` is the
    // skeleton's setup pose with its setup attachment names; untouched bones and slots keep their values.
    void Apply(SkeletonPose& pose, const SkeletonPose& setup, float time) const;
};

} // namespace platform
