/*
 * Each frame Update asks Scope which object's buttons may be walked, drops a focus that no longer
 * fits it, turns an arrow press into a move through Next or Enter into a press, and lets Place lay
 * the frame over the outcome. The focused button is the one piece of state carried between frames,
 * and it is checked again before each use because popups open, close and disable buttons in
 * between.
 */
#include "meta/MenuFocus.h"

#include <cmath>
#include <limits>

#include "core/MainModel.h"
#include "meta/MainScene.h"
#include "meta/PopupManager.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {
Vec2 Centre(const Button& b) {
    Vec3 p = b.transform().position();
    return {p.x, p.y};
}
} // namespace

void MenuFocus::Awake() {
    if (RectTransform* f = m_frame.Get())
        f->gameObject().SetActive(false);
}

// The last entry of the hub's open list owns the focus. While that popup is closing the result is
// null, not the home view, so keys do nothing until it has gone.
GameObject* MenuFocus::Scope() const {
    if (PopupManager* hub = PopupManager::Instance(); hub && !hub->Open().empty()) {
        GameObject* top = hub->Popup(hub->Open().back());
        return top && !hub->IsClosing(hub->Open().back()) ? top : nullptr;
    }
    // In a level the arrows move the hero.
    if (MainModel::currentSceneType != SceneType::Home)
        return nullptr;
    MainScene* home = Scene::Get().FindObjectOfType<MainScene>();
    return home ? &home->gameObject() : nullptr;
}

// With nothing focused yet the direction is ignored and the first candidate is taken, so the first
// arrow press merely makes the frame appear.
Button* MenuFocus::Next(Button* from, Vec2 direction, const std::vector<Button*>& candidates) {
    if (!from)
        return candidates.empty() ? nullptr : candidates.front();
    const Vec2 origin = Centre(*from);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : candidates) {
        if (b == from)
            continue;
        const Vec2 d = Centre(*b) - origin;
        const float along = d.x * direction.x + d.y * direction.y;
        // Buttons level with the origin or behind it are skipped, so the focus does not wrap round
        // at an edge.
        if (along <= 1e-4f)
            continue;
        const float side = std::fabs(d.x * direction.y - d.y * direction.x);
        // Going right, a button at offset (100, 0) scores 100 and one at (50, 40) scores 50 + 80 =
        // 130, so the straight one wins although the other is nearer. On a tie the earlier
        // candidate stays.
        const float score = along + 2 * side;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

void MenuFocus::Update(float) {
    GameObject* scope = Scope();
    Button* current = m_focused.Get();
    if (!scope || (current && (!current->gameObject().IsChildOf(*scope) ||
                               !current->gameObject().activeInHierarchy() || !current->IsInteractable()))) {
        m_focused = nullptr;
        current = nullptr;
    }
    if (scope) {
        Vec2 direction{0, 0};
        if (Input::GetKeyDown(Key::Left))
            direction = {-1, 0};
        else if (Input::GetKeyDown(Key::Right))
            direction = {1, 0};
        else if (Input::GetKeyDown(Key::Up))
            direction = {0, 1};
        else if (Input::GetKeyDown(Key::Down))
            direction = {0, -1};
        if (direction.x != 0 || direction.y != 0) {
            std::vector<Button*> candidates;
            for (Button* b : scope->GetComponentsInChildren<Button>())
                if (b->gameObject().activeInHierarchy() && b->IsInteractable())
                    candidates.push_back(b);
            if (Button* next = Next(current, direction, candidates)) {
                m_focused = next;
                EventSystem::SetSelected(&next->gameObject());
            }
        } else if (current && Input::GetKeyDown(Key::Enter)) {
            current->Press();
        }
    }
    // Runs without a scope too, since that is what hides the frame once the focus is dropped.
    Place();
}

void MenuFocus::Place() {
    RectTransform* frame = m_frame.Get();
    if (!frame)
        return;
    Button* b = m_focused.Get();
    RectTransform* target = b ? b->gameObject().GetComponent<RectTransform>() : nullptr;
    frame->gameObject().SetActive(target != nullptr);
    if (!target)
        return;
    frame->transform().SetPosition(target->transform().position());
    // The two canvases may scale differently: the frame's size is in its own canvas's units.
    const Vec3 scale = target->transform().lossyScale();
    GameObject* parent = frame->gameObject().parent();
    const Vec3 own = parent ? parent->transform().lossyScale() : Vec3{1, 1, 1};
    // A target 100 wide at scale 2, framed on a canvas of scale 1, gives 100 * 2 + 24 = 224. A
    // zero scale would divide by zero, so the ratio falls back to 1.
    const float sx = own.x != 0 ? scale.x / own.x : 1, sy = own.y != 0 ? scale.y / own.y : 1;
    frame->SetSizeDelta({target->rect().width * sx + 24, target->rect().height * sy + 24});
    frame->gameObject().SetAsLastSibling();
}
