#pragma once
// Layout of interface trees. The UI system rebuilds every canvas before handling pointers and before
// drawing; code that reads positions right after changing a layout rebuilds it at once here.
// A rebuild first fits content-size-fitted elements, children before parents, then lets groups place their
// children, parents before children.
#include "platform/ui/LayoutGroup.h"

namespace platform {

class GameObject;
class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // What an element reports to a group: its group's sizes, else its text's or sprite's, overridden by a
    // LayoutElement.
    static LayoutSizes GetLayoutSizes(const GameObject& object);
    static bool IgnoresLayout(const GameObject& object);
};

} // namespace platform
