/*
 * Rebuilds the layout of an interface subtree in two recursive passes and works out the sizes an
 * element reports to layout. The first pass resizes elements with a content size fitter from the
 * bottom up, and the second calls ApplyLayout on enabled behaviours from the top down. Both skip
 * children that are inactive or pending destruction. Each pass runs once, so a size changed while
 * placing does not lead to another fit.
 */
#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

EMBER_ENUM_NAMES(platform::ContentSizeFitter::FitMode, {"Unconstrained", 0}, {"MinSize", 1},
                 {"PreferredSize", 2})

namespace platform {
namespace {

bool Live(const GameObject& g) {
    return g.activeSelf() && !g.IsPendingDestroy();
}

// The recursion comes before the early return below, so fitters deeper down still run when this
// object has none. It also means the sizes read here come from children that are already fitted.
void Fit(GameObject& g) {
    for (size_t i = 0; i < g.childCount(); ++i)
        if (Live(*g.child(i)))
            Fit(*g.child(i));
    auto* fitter = g.GetComponent<ContentSizeFitter>();
    auto* rt = g.GetComponent<RectTransform>();
    if (!fitter || !fitter->enabled() || !rt)
        return;
    LayoutSizes s = LayoutRebuilder::GetLayoutSizes(g);
    using Mode = ContentSizeFitter::FitMode;
    if (fitter->horizontalFit != Mode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                      fitter->horizontalFit == Mode::MinSize ? s.min.x : s.preferred.x);
    if (fitter->verticalFit != Mode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                      fitter->verticalFit == Mode::MinSize ? s.min.y : s.preferred.y);
}

// An object's own behaviours run before the descent, because they may move or resize the children,
// whose own layout then has to work inside the new rectangles.
void Place(GameObject& g) {
    const auto& comps = g.components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (auto* b = dynamic_cast<UIBehaviour*>(comps[i].get()); b && b->enabled())
            b->ApplyLayout();
    for (size_t i = 0; i < g.childCount(); ++i)
        if (Live(*g.child(i)))
            Place(*g.child(i));
}

// A negative value means not set and leaves the measured size alone. Zero does count: a
// preferredWidth of 0 replaces a text's 120, while -1 keeps it.
void Override(float value, float& out) {
    if (value >= 0)
        out = value;
}

} // namespace

void LayoutElement::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("ignoreLayout", ignoreLayout);
    v.Field("minWidth", minWidth);
    v.Field("minHeight", minHeight);
    v.Field("preferredWidth", preferredWidth);
    v.Field("preferredHeight", preferredHeight);
    v.Field("flexibleWidth", flexibleWidth);
    v.Field("flexibleHeight", flexibleHeight);
}

void ContentSizeFitter::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("horizontalFit", horizontalFit);
    v.Field("verticalFit", verticalFit);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    GameObject& g = root.gameObject();
    Fit(g);
    Place(g);
}

// A disabled LayoutElement does not take its object out of the layout, even with ignoreLayout set.
bool LayoutRebuilder::IgnoresLayout(const GameObject& g) {
    auto* e = g.GetComponent<LayoutElement>();
    return e && e->enabled() && e->ignoreLayout;
}

// Only the first enabled source in the chain is measured, so a disabled group lets the text or
// image count. Text and image fill in the preferred size only; their minimum and flexible sizes
// stay 0 unless a LayoutElement sets them.
LayoutSizes LayoutRebuilder::GetLayoutSizes(const GameObject& g) {
    LayoutSizes s{};
    if (auto* group = g.GetComponent<LayoutGroup>(); group && group->enabled()) {
        s = group->CalculateSizes();
    } else if (auto* text = g.GetComponent<Text>(); text && text->enabled()) {
        s.preferred = text->PreferredSize();
    } else if (auto* image = g.GetComponent<Image>(); image && image->enabled()) {
        s.preferred = image->NativeSize();
    }
    if (auto* e = g.GetComponent<LayoutElement>(); e && e->enabled()) {
        Override(e->minWidth, s.min.x);
        Override(e->minHeight, s.min.y);
        Override(e->preferredWidth, s.preferred.x);
        Override(e->preferredHeight, s.preferred.y);
        Override(e->flexibleWidth, s.flexible.x);
        Override(e->flexibleHeight, s.flexible.y);
    }
    // Runs after the overrides so that preferred is at least min: a text preferring 50 with a
    // minWidth of 80 reports 80.
    s.preferred.x = std::max(s.preferred.x, s.min.x);
    s.preferred.y = std::max(s.preferred.y, s.min.y);
    return s;
}

} // namespace platform
