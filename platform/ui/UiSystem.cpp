/*
 * Runs the interface in two passes per frame. PreFrame lays out the canvases and then processes
 * pointer input; Render lays them out again at the renderer's size and draws those in screen
 * space. Both take their canvases from RootCanvases, so layout and drawing follow the same sorted
 * order. World-space canvases are laid out here too but left out of the drawing pass. Install
 * creates the one shared system, and RegisterUiComponents makes the component types known by name.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <memory>

#include "platform/device/Device.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/DamageNumber.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputBlocker.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/PageScrollView.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTree.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {
namespace {

std::shared_ptr<UiSystem>& Installed() {
    static std::shared_ptr<UiSystem> s;
    return s;
}

// Puts world-space canvases first, camera canvases after them and overlays last, so overlays end
// up on top.
int ModeRank(RenderMode m) {
    switch (m) {
    case RenderMode::WorldSpace:
        return 0;
    case RenderMode::ScreenSpaceCamera:
        return 1;
    case RenderMode::ScreenSpaceOverlay:
        return 2;
    }
    // Reached only by a value outside the enum, which then ranks as an overlay.
    return 2;
}

View CurrentView() {
    RenderSystem* rs = RenderSystem::Instance();
    // Without a render system a fixed view stands in, so canvases can still be fitted.
    return rs ? rs->GetView() : View{{0, 0}, 5.f, {0, 0, 0, 0}};
}

} // namespace

UiSystem& UiSystem::Install() {
    // The render system first: systems render in the order they were added.
    RenderSystem::Install();
    auto& s = Installed();
    if (!s)
        s = std::make_shared<UiSystem>();
    // Runs on each call, so a repeated Install hands the engine the same instance again.
    Engine::AddSystem(s);
    return *s;
}

// Null until Install has run.
UiSystem* UiSystem::Instance() {
    return Installed().get();
}

// The result is a snapshot of raw pointers for immediate use; fetch it again for each pass instead
// of keeping it, since canvases can be destroyed in between.
std::vector<Canvas*> UiSystem::RootCanvases() {
    struct Item {
        Canvas* canvas;
        int mode, layer, order;
        size_t index;
    };
    std::vector<Item> items;
    size_t index = 0;
    Scene::Get().ForEach<Canvas>([&](Canvas& c) {
        ++index;
        // Canvases marked for destruction, directly or through their object, are left out so that
        // layout and drawing do not touch them. Nested canvases are skipped because their root's
        // tree covers them.
        if (!c.isActiveAndEnabled() || c.IsPendingDestroy() || c.gameObject().IsPendingDestroy() ||
            !c.isRootCanvas())
            return;
        items.push_back(
            {&c, ModeRank(c.renderMode), SortingLayers::OrderOf(c.sortingLayer), c.sortingOrder, index});
    });
    // Mode decides first, then sorting layer, then sortingOrder, and scene order breaks ties. An
    // overlay with order -5 therefore still comes after a camera canvas with order 100.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.mode != b.mode)
            return a.mode < b.mode;
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        return a.index < b.index;
    });
    std::vector<Canvas*> out;
    for (auto& it : items)
        out.push_back(it.canvas);
    return out;
}

void UiSystem::UpdateCanvases(PixelSize screen) {
    View view = CurrentView();
    for (Canvas* c : RootCanvases()) {
        // Fitting comes before the rebuild so that children are placed against the current screen
        // size and not the previous one.
        c->FitToScreen(screen, view);
        ui_detail::SyncTree(*c);
        if (auto* rt = c->GetComponent<RectTransform>())
            LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    }
}

void UiSystem::DrawScreenCanvases(Renderer& renderer) {
    for (Canvas* c : RootCanvases())
        if (c->IsScreenSpace())
            ui_detail::DrawCanvasTree(*c, renderer);
}

void UiSystem::PreFrame(float) {
    // Layout runs before input so that pointers are tested against up-to-date rectangles. No
    // TextMeasureScope is opened here, so text sizes normally come from the cache or the estimate.
    UpdateCanvases({Device::ScreenWidth(), Device::ScreenHeight()});
    EventSystem::Process();
}

void UiSystem::Render(Renderer& renderer) {
    // Opened before the layout pass as well as the drawing, so Text::Measure asks this renderer
    // and fills the cache that the next PreFrame reads. Layout is repeated because measured text
    // and the renderer's screen size can differ from what PreFrame worked with.
    TextMeasureScope measuring(renderer);
    UpdateCanvases(renderer.ScreenSize());
    DrawScreenCanvases(renderer);
}

// Clears interface state kept outside the system object; the installed system itself stays.
void UiSystem::Reset() {
    EventSystem::Reset();
    Screen::ResetForTests();
    Text::ClearMeasureCache();
}

// Bindings in layout data find methods by the names given here, so renaming one breaks data that
// uses it. Arguments are converted on the way: a toggle's event bound to a slider's SetValue
// delivers true as 1.
void RegisterUiComponents() {
    ComponentRegistry::Add<RectTransform>("RectTransform");
    ComponentRegistry::Add<Canvas, Drawable>("Canvas");
    ComponentRegistry::Add<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Add<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Add<Image>("Image");
    ComponentRegistry::Add<Text>("Text");
    ComponentRegistry::Add<InputBlocker>("InputBlocker");
    ComponentRegistry::Add<RectMask>("RectMask");
    ComponentRegistry::Add<Button>("Button").Method("Press", &Button::Press);
    ComponentRegistry::Add<Toggle>("Toggle").Method("SetIsOn", &Toggle::SetIsOn);
    ComponentRegistry::Add<Slider>("Slider").Method("SetValue", &Slider::SetValue);
    ComponentRegistry::Add<InputField>("InputField").Method("SetText", &InputField::SetText);
    ComponentRegistry::Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentRegistry::Add<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Add<GridLayoutGroup>("GridLayoutGroup");
    ComponentRegistry::Add<LayoutElement>("LayoutElement");
    ComponentRegistry::Add<ContentSizeFitter>("ContentSizeFitter");
    ComponentRegistry::Add<PageScrollView>("PageScrollView")
        .Method("GoToPage", &PageScrollView::GoToPage)
        .Method("JumpToPage", &PageScrollView::JumpToPage)
        .Method("NextPage", &PageScrollView::NextPage)
        .Method("PreviousPage", &PageScrollView::PreviousPage);
    ComponentRegistry::Add<SkeletonGraphic>("SkeletonGraphic");
    ComponentRegistry::Add<DamageNumber>("DamageNumber");
}

} // namespace platform
