/*
 * Turns pointer snapshots into enter, down, drag, up, click and exit calls on interface
 * components. Process collects the raycast targets once, runs Handle for each pointer, then
 * cancels tracked pointers that are no longer reported. Top finds the graphic under a point, Climb
 * finds the object above it that takes the event, and Send delivers to that object's components.
 * One static EventState holds the state per pointer id and the shared selection. Objects are kept
 * as Ref and fetched again before use, because handlers run between the steps and may destroy
 * them.
 */
#include "platform/ui/EventSystem.h"

#include <functional>
#include <map>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputBlocker.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"

namespace platform {
namespace {

struct PointerState {
    Ref<GameObject> pressed;  // handler object of the press
    Ref<GameObject> pressHit; // the graphic's object the press landed on
    Ref<GameObject> hovered;
    Ref<GameObject> drag;
    bool dragging = false;
    // Cleared when a drag begins on an object other than the pressed one, so dragging a list by
    // one of its buttons does not click the button.
    bool eligibleForClick = true;
    // Set at the press if any graphic was hit, even one with no handler, and kept for the whole
    // hold.
    bool overUi = false;
    Vec2 pressPosition;
    Vec2 lastPosition;
};

struct EventState {
    std::map<int, PointerState> pointers;
    Ref<GameObject> selected;
    // Raycast targets of the frame being processed, in draw order.
    std::vector<ui_detail::RaycastTarget> frameTargets;
    // While true, Top searches frameTargets instead of collecting again for each hit test.
    bool inFrame = false;
};

EventState& S() {
    static EventState s;
    return s;
}

void Collect(std::vector<ui_detail::RaycastTarget>& out) {
    out.clear();
    for (Canvas* c : UiSystem::RootCanvases())
        ui_detail::CollectRaycastTargets(*c, out);
}

Graphic* TopOf(const std::vector<ui_detail::RaycastTarget>& targets, Vec2 p) {
    // Targets are in draw order, so walking backward meets the topmost first. Testing before the
    // decrement keeps the unsigned index from wrapping, also for an empty list.
    for (size_t i = targets.size(); i-- > 0;) {
        Graphic* g = targets[i].graphic.Get();
        // Checked again here because a handler may have disabled or destroyed the graphic since
        // the list was collected.
        if (g && g->isActiveAndEnabled() && ui_detail::Hits(targets[i], p))
            return g;
    }
    return nullptr;
}

Graphic* Top(Vec2 p) {
    if (S().inFrame)
        return TopOf(S().frameTargets, p);
    std::vector<ui_detail::RaycastTarget> targets;
    Collect(targets);
    return TopOf(targets, p);
}

bool HasBlocker(const GameObject& g) {
    auto* b = g.GetComponent<InputBlocker>();
    return b && b->enabled();
}

// The nearest object from the hit upward with a component taking pointer events (or drags). The climb ends
// at an input blocker (it swallows what lands on it) and at the root canvas.
GameObject* Climb(Graphic* hit, bool forDrag) {
    if (!hit)
        return nullptr;
    for (GameObject* g = &hit->gameObject(); g; g = g->parent()) {
        for (auto& c : g->components()) {
            auto* b = dynamic_cast<UIBehaviour*>(c.get());
            if (b && b->enabled() && (forDrag ? b->HandlesDrag() : b->ReceivesPointerEvents()))
                return g;
        }
        // Tested after the object's own components, so a handler on the same object as a blocker
        // or canvas still takes the event.
        if (HasBlocker(*g) || g->GetComponent<Canvas>())
            return nullptr;
    }
    return nullptr;
}

void Send(GameObject* g, bool forDrag, const std::function<void(UIBehaviour&)>& fn) {
    if (!g || !g->activeInHierarchy() || g->IsPendingDestroy())
        return;
    const auto& comps = g->components();
    // Index loop over the count at entry: a handler may add components.
    for (size_t i = 0, n = comps.size(); i < n && i < comps.size(); ++i) {
        auto* b = dynamic_cast<UIBehaviour*>(comps[i].get());
        if (b && b->isActiveAndEnabled() && (forDrag ? b->HandlesDrag() : b->ReceivesPointerEvents()))
            fn(*b);
    }
}

void ChangeSelection(GameObject* next) {
    GameObject* current = S().selected.Get();
    if (current == next)
        return;
    // Stored before the callbacks run, so a handler that reads the selection sees the new object,
    // and selecting that object again returns at once.
    S().selected = next;
    if (current) {
        for (auto& c : current->components())
            if (auto* b = dynamic_cast<UIBehaviour*>(c.get()); b && b->enabled())
                b->OnDeselect();
    }
    if (next) {
        for (auto& c : next->components())
            if (auto* b = dynamic_cast<UIBehaviour*>(c.get()); b && b->enabled())
                b->OnSelect();
    }
}

// Sends up, click, end drag and exit in that order. Hover is compared by handler object, so
// sliding between two graphics of one button still clicks. A cancelled release skips only the
// click; the other calls still let the handlers end their pressed, dragged and hovered states.
void Release(PointerState& st, const PointerEvent& e, bool cancelled) {
    GameObject* pressed = st.pressed.Get();
    Send(pressed, false, [&](UIBehaviour& b) { b.OnPointerUp(e); });
    if (!cancelled && st.eligibleForClick && pressed && st.hovered.Get() == pressed)
        Send(pressed, false, [&](UIBehaviour& b) { b.OnPointerClick(e); });
    if (st.dragging)
        Send(st.drag.Get(), true, [&](UIBehaviour& b) { b.OnEndDrag(e); });
    Send(st.hovered.Get(), false, [&](UIBehaviour& b) { b.OnPointerExit(e); });
}

void Handle(const Pointer& p) {
    auto& states = S().pointers;
    if (p.down) {
        // A new press on an id that is still tracked first ends the old press as cancelled, at its
        // last known position.
        if (auto it = states.find(p.id); it != states.end()) {
            PointerEvent e{p.id, it->second.lastPosition, it->second.pressPosition, {}};
            Release(it->second, e, true);
            states.erase(p.id);
        }
        Graphic* hit = Top(p.pressPosition);
        GameObject* handler = Climb(hit, false);
        PointerState st;
        st.pressed = handler;
        st.pressHit = hit ? &hit->gameObject() : nullptr;
        st.hovered = handler;
        st.overUi = hit != nullptr;
        st.pressPosition = p.pressPosition;
        st.lastPosition = p.pressPosition;
        // Stored before any event goes out, so handlers that ask for the pressed or hovered object
        // already see this press.
        states[p.id] = st;
        ChangeSelection(handler);
        PointerEvent e{p.id, p.pressPosition, p.pressPosition, {}};
        Send(handler, false, [&](UIBehaviour& b) { b.OnPointerEnter(e); });
        Send(handler, false, [&](UIBehaviour& b) { b.OnPointerDown(e); });
    }
    // Looked up afresh because the handlers above may have reset the state. A pointer with no
    // tracked press stops here, so a hovering mouse sends nothing.
    auto it = states.find(p.id);
    if (it == states.end())
        return;
    PointerState& st = it->second;
    PointerEvent e{p.id, p.position, st.pressPosition, p.position - st.lastPosition};
    bool moved = !(p.position == st.lastPosition);
    if (moved) {
        // Distance is measured from the press point, not per frame: a move of (6, 8) is 10 pixels
        // and starts a drag. The drag target is sought from the graphic that was pressed, not from
        // the one now under the pointer.
        if (!st.dragging && (p.position - st.pressPosition).Magnitude() >= EventSystem::DRAG_THRESHOLD) {
            GameObject* hitObject = st.pressHit.Get();
            Graphic* hitGraphic = hitObject ? hitObject->GetComponent<Graphic>() : nullptr;
            if (GameObject* dragTarget = Climb(hitGraphic, true)) {
                st.dragging = true;
                st.drag = dragTarget;
                if (dragTarget != st.pressed.Get())
                    st.eligibleForClick = false;
                // The begin event carries the whole travel since the press as its delta, while the
                // drag event sent right after it carries just this frame's step.
                PointerEvent begin{p.id, p.position, st.pressPosition, p.position - st.pressPosition};
                Send(dragTarget, true, [&](UIBehaviour& b) { b.OnBeginDrag(begin); });
            }
        }
        if (st.dragging)
            Send(st.drag.Get(), true, [&](UIBehaviour& b) { b.OnDrag(e); });
        // Hover is tracked during a drag too, while drag events keep going to the object the drag
        // began on.
        GameObject* now = Climb(Top(p.position), false);
        if (now != st.hovered.Get()) {
            Send(st.hovered.Get(), false, [&](UIBehaviour& b) { b.OnPointerExit(e); });
            st.hovered = now;
            Send(now, false, [&](UIBehaviour& b) { b.OnPointerEnter(e); });
        }
        st.lastPosition = p.position;
    }
    // A press and release reported in the same frame pass through both branches in one call, so a
    // quick tap still clicks.
    if (p.up || !p.pressed) {
        // The state is copied and erased first, so handlers see the pointer as no longer held and
        // may reset the system without invalidating what Release reads.
        PointerState done = st;
        states.erase(it);
        Release(done, e, false);
    }
}

} // namespace

Graphic* EventSystem::RaycastTop(Vec2 screenPoint) {
    return Top(screenPoint);
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screenPoint) {
    // Collects afresh even while Process runs, unlike RaycastTop.
    std::vector<ui_detail::RaycastTarget> targets;
    Collect(targets);
    std::vector<Graphic*> out;
    for (size_t i = targets.size(); i-- > 0;) {
        Graphic* g = targets[i].graphic.Get();
        if (g && g->isActiveAndEnabled() && ui_detail::Hits(targets[i], screenPoint))
            out.push_back(g);
    }
    return out;
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    if (auto it = S().pointers.find(pointerId); it != S().pointers.end() && it->second.overUi)
        return true;
    // A press that began off the interface is judged by where the pointer is now; an id that is
    // not reported gives false.
    for (const Pointer& p : Input::Pointers())
        if (p.id == pointerId)
            return Top(p.position) != nullptr;
    return false;
}

GameObject* EventSystem::PressedObject(int pointerId) {
    auto it = S().pointers.find(pointerId);
    return it == S().pointers.end() ? nullptr : it->second.pressed.Get();
}

GameObject* EventSystem::HoveredObject(int pointerId) {
    auto it = S().pointers.find(pointerId);
    return it == S().pointers.end() ? nullptr : it->second.hovered.Get();
}

GameObject* EventSystem::CurrentSelected() {
    return S().selected.Get();
}
void EventSystem::SetSelected(GameObject* object) {
    ChangeSelection(object);
}

void EventSystem::Process() {
    EventState& s = S();
    Collect(s.frameTargets);
    s.inFrame = true;
    // A copy keeps the list fixed for both loops, whatever handlers do to the input state.
    std::vector<Pointer> pointers(Input::Pointers().begin(), Input::Pointers().end());
    for (const Pointer& p : pointers)
        Handle(p);
    // A pointer that vanished without a release (input reset) is let go without a click.
    for (auto it = s.pointers.begin(); it != s.pointers.end();) {
        bool present = false;
        for (const Pointer& p : pointers)
            present = present || p.id == it->first;
        if (present) {
            ++it;
            continue;
        }
        int id = it->first;
        PointerState done = it->second;
        // Erased before Release for the same reason as in Handle; the returned iterator continues
        // the loop.
        it = s.pointers.erase(it);
        Release(done, PointerEvent{id, done.lastPosition, done.pressPosition, {}}, true);
    }
    s.inFrame = false;
    s.frameTargets.clear();
}

void EventSystem::Reset() {
    // Drops held pointers and the selection without sending up, exit or deselect events.
    S() = EventState{};
}

} // namespace platform
