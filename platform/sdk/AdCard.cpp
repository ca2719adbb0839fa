/*
 * Shows a modal advertisement card and reports its outcome through two callbacks. Show builds the
 * canvas and attaches the AdCard component to its root; Update then counts down in real time and
 * calls onCountdownEnd at zero. Close, reached from the button or by auto-close, calls onClose and
 * queues the whole card for destruction. The flags m_ended and m_closed keep each callback to a
 * single call per card, even when OnDestroy runs later.
 */
#include "platform/sdk/AdCard.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {
// Above the game's canvases and its cover overlay.
constexpr int CARD_SORTING_ORDER = 30000;
Ref<AdCard> s_current;

// Anchors and pivot stay at their defaults, and the layout offsets in Show rely on them.
GameObject* Box(const char* name, GameObject* parent, Vec2 centre, Vec2 size) {
    GameObject* g = CreateObject(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    return g;
}

Text* Label(GameObject* g, const std::string& text, float size, Color color) {
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    // The text leaves touches to the image behind it, which matters for the caption lying over the
    // close button.
    t->raycastTarget = false;
    return t;
}
} // namespace

AdCard* AdCard::Show(Options options) {
    GameObject* root = CreateObject("ad-card");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = CARD_SORTING_ORDER;
    root->AddComponent<CanvasScaler>();
    Scene::Get().MarkPersistent(root);

    // The backdrop takes every touch, so nothing under the card can be pressed.
    GameObject* back = CreateObject("backdrop", root);
    auto* backRect = back->AddComponent<RectTransform>();
    backRect->SetAnchors({0, 0}, {1, 1});
    backRect->SetSizeDelta({0, 0});
    back->AddComponent<Image>()->color = Color(0.05f, 0.06f, 0.09f, 0.97f);

    GameObject* panel = Box("panel", root, {0, 0}, {1100, 620});
    panel->AddComponent<Image>()->color = Color(0.16f, 0.18f, 0.24f, 1);
    Label(Box("title", panel, {0, 190}, {1000, 120}), options.title, 80, Color(1, 0.85f, 0.5f, 1));
    Label(Box("sponsor", panel, {0, 70}, {1000, 80}), "A word from our sponsor", 44,
          Color(0.8f, 0.82f, 0.9f, 1));
    Text* countdown = Label(Box("countdown", panel, {0, -40}, {1000, 90}), "", 52, Color::White());

    GameObject* close = Box("button-close", panel, {0, -200}, {360, 110});
    close->AddComponent<Image>()->color = Color(0.9f, 0.45f, 0.2f, 1);
    auto* button = close->AddComponent<Button>();
    Label(Box("text", close, {0, 0}, {360, 110}), "Close", 50, Color::White());

    auto* card = root->AddComponent<AdCard>();
    card->m_options = std::move(options);
    // Read from m_options because the parameter has just been moved from; the title above had to
    // be used before that move.
    card->m_remaining = card->m_options.seconds;
    card->m_countdown = countdown;
    card->Listen(button->onClick, [card] { card->Close(); });
    // Fills in the countdown text, created empty, without waiting for the first Update.
    card->Refresh();
    s_current = card;
    return card;
}

AdCard* AdCard::Current() {
    return s_current.Get();
}

void AdCard::Update(float) {
    // Destruction is deferred, so Update may still run after Close; returning here keeps a card
    // closed early from earning its reward.
    if (m_closed)
        return;
    // Real time: the game's clock may stand still while an advertisement is up.
    m_remaining -= Time::unscaledDeltaTime();
    // The small tolerance treats a rounding remainder as zero, which Refresh would otherwise round
    // up to a whole second.
    if (!m_ended && m_remaining <= 1e-6) {
        m_remaining = 0;
        // Set before the callback so the reward is granted once, though Update keeps running on a
        // card without auto-close.
        m_ended = true;
        if (m_options.onCountdownEnd)
            m_options.onCountdownEnd();
        if (m_options.autoClose) {
            Close();
            return;
        }
    }
    Refresh();
}

void AdCard::Refresh() {
    Text* t = m_countdown.Get();
    if (!t)
        return;
    // Rounding up shows 4.2 seconds left as 5, and 1 stays on display until the countdown really
    // ends.
    const int seconds = int(std::ceil(m_remaining));
    if (m_ended)
        t->text = m_options.rewarded ? "Reward earned!" : "Thanks for watching";
    else
        t->text = (m_options.rewarded ? "Reward in " : "Ends in ") + std::to_string(seconds);
}

void AdCard::Close() {
    if (m_closed)
        return;
    // Set before onClose runs, so a callback that calls Close again returns at once and OnDestroy
    // does not report the closing twice.
    m_closed = true;
    if (m_options.onClose)
        m_options.onClose();
    Scene::Get().Destroy(&gameObject());
}

void AdCard::OnDestroy(DestroyReason) {
    // Torn down with the scene: the network still hears that its advertisement is gone.
    if (!m_closed) {
        m_closed = true;
        if (m_options.onClose)
            m_options.onClose();
    }
}

} // namespace platform
