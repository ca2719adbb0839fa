#pragma once
// Base of every component that draws itself. The render system draws the active, enabled ones each frame
// in sorting-layer order, then sorting order, then farther z first, then creation order; a SortingGroup on
// the object or an ancestor sorts its whole subtree as one unit by the group's values.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Component.h"

namespace platform {

class Renderer;

// The project's ordered list of sorting layers; unknown names draw as "Default".
class SortingLayers {
public:
    static int OrderOf(std::string_view name);
    static const std::vector<std::string>& Names();
    static void SetNames(std::vector<std::string> names);
};

class Drawable : public Component {
public:
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    Color color = Color::White();
    // Screen-space drawables (the interface) come after every world drawable.
    bool screenSpace = false;

    virtual void Draw(Renderer& renderer) = 0;
    // World bounds of what is drawn (zero size when unknown).
    virtual Rect Bounds() const { return {}; }

    void VisitFields(FieldVisitor& v) override;

    // Per-instance material values (copied in and out, as the flash effects expect).
    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_properties = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = m_properties; }
    const MaterialPropertyBlock& PropertyBlock() const { return m_properties; }
    MaterialPropertyBlock& PropertyBlock() { return m_properties; }

private:
    MaterialPropertyBlock m_properties;
};

} // namespace platform
