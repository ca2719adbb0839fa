/*
 * Builds and removes one banner strip as a small persistent canvas of its own. Show creates root,
 * strip and label and remembers the root in s_banner, which both guards against a second strip and
 * answers Shown. Hide queues the root for destruction, and the children go with it.
 */
#include "platform/sdk/AdBanner.h"

#include <string>

#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {
// Under the advertisement card, over everything of the game.
constexpr int BANNER_SORTING_ORDER = 29500;
Ref<GameObject> s_banner;
} // namespace

void AdBanner::Show(int height) {
    if (s_banner)
        return;
    GameObject* root = CreateObject("ad-banner");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = BANNER_SORTING_ORDER;
    root->AddComponent<CanvasScaler>();
    Scene::Get().MarkPersistent(root);
    // Reference units of the 1080-high canvas for the banner's pixels.
    const float units = float(height) * 1080.f / float(std::max(1, Device::ScreenHeight()));
    GameObject* strip = CreateObject("strip", root);
    auto* rect = strip->AddComponent<RectTransform>();
    // Anchored to both bottom corners with a bottom pivot, the strip follows the canvas width and
    // grows upwards from the edge.
    rect->SetAnchors({0, 0}, {1, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetSizeDelta({0, units});
    rect->SetAnchoredPosition({0, 0});
    auto* image = strip->AddComponent<Image>();
    image->color = Color(0.93f, 0.93f, 0.9f, 1);
    image->raycastTarget = false;
    GameObject* label = CreateObject("text", strip);
    auto* labelRect = label->AddComponent<RectTransform>();
    labelRect->SetAnchors({0, 0}, {1, 1});
    labelRect->SetSizeDelta({0, 0});
    auto* text = label->AddComponent<Text>();
    text->text = "Advertisement";
    text->fontSize = units * 0.5f;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color(0.2f, 0.2f, 0.25f, 1);
    text->raycastTarget = false;
    s_banner = root;
}

void AdBanner::Hide() {
    if (GameObject* g = s_banner.Get())
        Scene::Get().Destroy(g);
    // Destruction waits for the destroy pass, so the reference is cleared now: Shown is false at
    // once and a Show in the same frame builds a new strip.
    s_banner = nullptr;
}

bool AdBanner::Shown() {
    return s_banner.Get() != nullptr;
}

} // namespace platform
