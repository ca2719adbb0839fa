#pragma once
// The level-editing view: F3 shows or hides the areas of the level's objects over the picture (trigger
// areas in cyan, solid shapes in orange), so a designer sees where zones, plates and doors reach.
#include "platform/render/Drawable.h"

class LevelAreasView : public platform::Drawable {
public:
    static bool s_visible;

    LevelAreasView() { sortingLayer = "Foreground"; }
    void Update(float dt) override;
    void Draw(platform::Renderer& renderer) override;
    // How many areas the last drawn frame outlined (0 while hidden).
    int drawnAreas() const { return m_drawn; }

private:
    int m_drawn = 0;
};
