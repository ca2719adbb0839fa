#pragma once
// Turns the frame's pointers (the mouse and each touch) into interface events, with touch semantics for
// every pointer alike:
//   press over A          -> enter(A), down(A)
//   slide to B while held -> exit(A), enter(B)
//   release               -> up(A) (always the pressed element), click(A) only when released over A,
//                            then exit(hovered)
// and nothing without a press: a hovering mouse enters nothing, so a move pad is never held by a cursor
// resting on it. Each pointer id is tracked on its own (a held move pad while another finger taps jump).
//
// A pointer hits the topmost raycast target in reverse draw order across canvases (overlays by sorting
// order above camera canvases above world canvases). Canvas groups that do not block raycasts take their
// subtree out; anything under an InputBlocker gets nothing; a hit on an element without a handler above
// it is still a UI hit (the world never sees it).
#include <vector>

#include "platform/math/Vector.h"

namespace platform {

class GameObject;
class Graphic;

class EventSystem {
public:
    // Screen pixels a held pointer travels before a drag begins.
    static constexpr float DRAG_THRESHOLD = 10;

    // The topmost raycast target under a screen point (pixels, origin top-left); null when none.
    static Graphic* RaycastTop(Vec2 screenPoint);
    // Every raycast target under the point, topmost first.
    static std::vector<Graphic*> RaycastAll(Vec2 screenPoint);
    // True when the pointer (by id) is over an interface element now, or its press began over one.
    static bool IsPointerOverUI(int pointerId = 0);

    // The element a held pointer pressed and the one it is over (null when none or not held).
    static GameObject* PressedObject(int pointerId);
    static GameObject* HoveredObject(int pointerId);

    // Keyboard focus: a press selects the handler it lands on (null on empty space).
    static GameObject* CurrentSelected();
    static void SetSelected(GameObject* object);

    // Handles this frame's pointers; the UI system calls it once per frame after fitting the canvases.
    static void Process();
    static void Reset();
};

} // namespace platform
