#pragma once
// The shared, read-only description of a skeleton kind (bones, slots, skins, animations, events), loaded
// from our JSON skeleton files in content/skeletons/. Every instance (Skeleton) points at one of these.
//
// File format (units: skeleton units = metres before the owner's transform; angles in degrees,
// counter-clockwise; times in seconds; colours "rrggbb", "rrggbbaa" or [r, g, b(, a)] in 0..1):
//
// {
//   "name": "test-figure",
//   "bones": [                       // parents before children; the first bone is usually "root"
//     {"name": "root"},
//     {"name": "hip", "parent": "root", "x": 0, "y": 0.9, "rotation": 0, "scaleX": 1, "scaleY": 1,
//      "length": 0.1}
//   ],
//   "slots": [                       // draw order, back to front
//     {"name": "torso", "bone": "torso", "color": "ffffffff", "attachment": "torso"}
//   ],
//   "skins": {                       // "default" is required; other skins fall back to it per attachment
//     "default": {
//       "torso": {                   // slot name -> attachment name -> shape
//         "torso":  {"type": "box", "width": 0.3, "height": 0.5, "x": 0, "y": 0.25, "rotation": 0,
//                    "color": "4a6fa5"},
//         "head":   {"type": "circle", "radius": 0.15, "x": 0, "y": 0, "color": "f1c27d"},
//         "shield": {"type": "polygon", "vertices": [0, 0, 0.2, 0, 0.1, 0.3], "color": "888888"},
//         "hitbox": {"type": "boundingbox", "vertices": [-0.2, 0, 0.2, 0, 0.2, 0.6, -0.2, 0.6]}
//       }
//     },
//     "red": { "torso": { "torso": {"type": "box", "width": 0.3, "height": 0.5, "color": "c0392b"} } }
//   },
//   "events": {"hit": {"int": 0, "float": 0, "string": ""}},
//   "animations": {
//     "attack": {
//       "duration": 0.5,             // optional: the last key time when absent
//       "bones": {
//         "arm-front": {             // keys relative to the setup pose; "curve": "linear" (default) |
//         "stepped"
//           "rotate":    [{"time": 0, "angle": 0}, {"time": 0.2, "angle": -120, "curve": "stepped"}],
//           "translate": [{"time": 0, "x": 0, "y": 0}],
//           "scale":     [{"time": 0, "x": 1, "y": 1}]
//         }
//       },
//       "slots": {
//         "weapon": {
//           "color":      [{"time": 0, "color": "ffffff"}, {"time": 0.25, "color": "ffd700"}],
//           "attachment": [{"time": 0.2, "name": "weapon-swing"}, {"time": 0.35, "name": "weapon"}]
//         }                          // an attachment name "" or null hides the slot
//       },
//       "events": [{"time": 0.25, "name": "hit", "int": 1, "float": 0.5, "string": "slash"}]
//     }
//   }
// }
//
// The loader checks every name (parents, slot bones, attachments, keyed bones and slots, event names) and
// refuses the whole file on the first problem, logging "file: json.path: reason".
#include "platform/anim/Animation.h"
#include "platform/anim/Skin.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct BoneData {
    std::string name;
    int parent = -1; // index into SkeletonData::bones, always lower than this bone's index
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float length = 0; // for drawing bone outlines and for tools
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color;
    std::string attachment; // setup attachment name, "" for none
};

class SkeletonData {
public:
    SkeletonData() = default;
    // The setup pose points into this object's own strings, so it stays where it was built.
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    // Parses a skeleton file's text; `source` names it in error lines. Null on any problem (logged).
    static std::shared_ptr<const SkeletonData> Parse(std::string_view json, std::string_view source);
    // Reads and parses a file; a missing file is logged and gives null.
    static std::shared_ptr<const SkeletonData> LoadFile(const std::string& path);

    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::shared_ptr<const Skin>> skins; // skins[0] is "default"
    std::vector<Animation> animations;
    std::vector<EventData> events;

    // Lookups by name; -1 or null when absent (callers decide whether that is worth a log line).
    int FindBoneIndex(std::string_view name) const;
    int FindSlotIndex(std::string_view name) const;
    const BoneData* FindBone(std::string_view name) const;
    const SlotData* FindSlot(std::string_view name) const;
    std::shared_ptr<const Skin> FindSkin(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;
    const EventData* FindEvent(std::string_view name) const;
    const Skin& DefaultSkin() const { return *skins.front(); }

    // A new skin holding the named skins in order (later ones win); missing names are logged and skipped,
    // so composing never adds an empty stand-in.
    std::shared_ptr<Skin> ComposeSkin(std::string name, const std::vector<std::string>& skinNames) const;

    // Setup values of every bone and slot; slot attachments point at the setup attachment names.
    const SkeletonPose& SetupPose() const { return m_setupPose; }

private:
    friend class SkeletonDataLoader;
    SkeletonPose m_setupPose;
};

} // namespace platform
