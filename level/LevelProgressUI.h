#pragma once
// The level progress strip: when a Normal-mode level is shown it pops up a row of nodes from the start of
// the current stretch of levels to the next boss level, the current level marked and the boss's avatar at
// the end; it settles at its place and fades away 3 s after the player first moves or jumps.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class CanvasGroup;
class Image;
} // namespace platform
class GamePlayScene;

class LevelProgressUI : public platform::Component {
public:
    // The strip; its child "nodes" holds the templates "node-normal", "node-bonus", "node-skin" and takes
    // the nodes.
    platform::Ref<platform::GameObject> m_content;
    platform::Ref<platform::CanvasGroup> m_canvas;
    platform::Ref<platform::Transform> m_endPos; // the strip's resting height
    platform::Ref<platform::Image> m_bossAvatar;
    std::vector<platform::AssetRef> m_spritesYellow; // the current level: [0] bonus or skin, [1] normal
    std::vector<platform::AssetRef> m_spritesGreen;  // every other node, the same order
    // Tints drawn with those sprites, in the same order.
    std::vector<platform::Color> m_colorsYellow;
    std::vector<platform::Color> m_colorsGreen;

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

    void OnShow();
    void OnInput();

    // The nodes made by the last build, in order.
    std::vector<platform::GameObject*> Nodes() const;

private:
    void Init();
    void DoEffect();

    bool m_stop = false;
    bool m_shown = false;
    platform::Ref<GamePlayScene> m_gameplayScene;
};
