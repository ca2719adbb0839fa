#pragma once
// A level's camera borders and its floor of last resort. The base border frames the whole level; each extra
// border frames one area of it (a room behind a teleport, a tower above the start) and takes over when a
// revival or teleport lands inside it. When the level stands, the borders are handed to the gameplay camera.
// A hero who falls more than a screen below the lowest border dies through the hit-point hub, so no fall is
// endless even where a pit has no hazard.
//
// Level data: one object holds this component and, as children, one disabled BoxCollider2D per border
// (disabled colliders stay out of the physics; only their boxes are read):
//
//   {"name": "camera-borders",
//    "components": [{"type": "LevelBorders", "fields": {
//        "m_baseBorder": {"ref": "#border-base"},
//        "m_borders": [{"ref": "#border-tower"}]}}],
//    "children": [
//      {"id": "border-base", "name": "border-base", "transform": {"pos": [16, 2, 0]},
//       "components": [{"type": "BoxCollider2D", "enabled": false, "fields": {"size": [60, 20]}}]},
//      {"id": "border-tower", "name": "border-tower", "transform": {"pos": [40, 20, 0]},
//       "components": [{"type": "BoxCollider2D", "enabled": false, "fields": {"size": [24, 16]}}]}]}
//
// Each border is at least a view (19.2 x 10.8 metres at the resting zoom), and the start, the finish and
// its flag lie at least half a view inside a border, so the camera can centre on them.
#include <optional>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class Collider2D;
}

class LevelBorders : public platform::Component {
public:
    // Height of one screen at the resting zoom (metres): the hero dies this far below the lowest border.
    static constexpr float FALL_DEPTH = 10.8f;

    platform::Ref<platform::Collider2D> m_baseBorder;
    std::vector<platform::Ref<platform::Collider2D>> m_borders;

    void Start() override;
    void Update(float dt) override;
    void VisitFields(platform::FieldVisitor& v) override;

    // The boxes of the base border and the extra borders, in that order (those that have one).
    std::vector<platform::Rect> Boxes() const;
    // The height below which the hero is taken out of the level; none without borders.
    std::optional<float> FallLimit() const;

private:
    platform::Ref<platform::GameObject> m_hero;
    bool m_caught = false;
};
