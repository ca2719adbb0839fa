// Pointer events as a player's finger (or the mouse) sees them: touch semantics, several fingers, what
// blocks presses and in which order canvases are hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/UiFixture.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputBlocker.h"

using namespace platform;

namespace {

// Feeds mouse and touch input to recording targets and compares the events they receive, in order,
// with expected lists. Every recorder appends to this one global log, so each test or table case
// must start with it empty; the fixture's set-up clears it. Input calls only take effect for the
// targets once a frame has run, which is why the tests alternate input and frames. The blocking
// tests reuse the same targets and also count button clicks while something is laid over or under
// the button.
std::vector<std::string> g_log;

// Writes every pointer event it gets as "<kind> <object name>".
class Recorder : public PointerHandler {
public:
    void OnPointerEnter(const PointerEvent& e) override { Write("enter", e); }
    void OnPointerExit(const PointerEvent& e) override { Write("exit", e); }
    void OnPointerDown(const PointerEvent& e) override { Write("down", e); }
    void OnPointerUp(const PointerEvent& e) override { Write("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Write("click", e); }

private:
    // The mouse is pointer 0 and gets no suffix, so its lines end in the object's name, as in
    // "down A". Touches add their pointer number, as in "down A #1".
    void Write(const char* kind, const PointerEvent& e) {
        std::string s = std::string(kind) + " " + gameObject().name();
        if (e.pointerId != 0)
            s += " #" + std::to_string(e.pointerId);
        g_log.push_back(s);
    }
};

class EventSystemTest : public UiFixture {
protected:
    // Runs again inside a test after an engine reset, so it must rebuild everything the tests rely
    // on. The canvas has to exist before the targets, which use it as their default parent.
    void SetUp() override {
        UiFixture::SetUp();
        g_log.clear();
        canvas = MakeCanvas();
        a = MakeTarget("A", {-300, 0});
        b = MakeTarget("B", {300, 0});
    }
    // The image gives the object an area that pointers can hit, and the recorder makes it a
    // handler whose events reach the log.
    GameObject* MakeTarget(const std::string& name, Vec2 centre, GameObject* parent = nullptr) {
        GameObject* g = MakeRect(name, parent ? parent : canvas, centre, {200, 100});
        g->AddComponent<Image>();
        g->AddComponent<Recorder>();
        return g;
    }
    // These raw pointers belong to the current scene. After an engine reset they must not be used
    // until set-up has assigned them again.
    GameObject* canvas = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
};

// Pointer positions in screen pixels, worked out at program start before any fixture is set up.
// The targets span 50 units above and below the centre line, so a point 400 above it hits neither.
const Vec2 OVER_A = UiFixture::Screen({-300, 0});
const Vec2 OVER_B = UiFixture::Screen({300, 0});
const Vec2 NOWHERE = UiFixture::Screen({0, 400});

// One step of a scripted gesture. The position has no meaning for a frame step, which is given an
// empty one.
struct Action {
    enum Kind { Down, Move, Up, NextFrame } kind;
    Vec2 at;
};

struct SlideCase {
    const char* name;
    std::vector<Action> actions;
    std::vector<std::string> expected;
};

} // namespace

// Touch rules in short: enter comes with the press and exit follows the release. The release goes
// to the object that was pressed, even when the pointer has moved to B, but a click needs it to
// happen over that same object. An object merely slid onto gets enter and exit, never down, up or
// click.
TEST_F(EventSystemTest, PressSlideReleaseFollowsTouchRules) {
    using K = Action::Kind;
    const std::vector<SlideCase> cases = {
        {"tap",
         {{K::Down, OVER_A}, {K::NextFrame, {}}, {K::Up, OVER_A}},
         {"enter A", "down A", "up A", "click A", "exit A"}},
        {"press and release in one frame",
         {{K::Down, OVER_A}, {K::Up, OVER_A}},
         {"enter A", "down A", "up A", "click A", "exit A"}},
        {"slide off to B and release there",
         {{K::Down, OVER_A}, {K::NextFrame, {}}, {K::Move, OVER_B}, {K::NextFrame, {}}, {K::Up, OVER_B}},
         {"enter A", "down A", "exit A", "enter B", "up A", "exit B"}},
        {"slide to B and back to A",
         {{K::Down, OVER_A},
          {K::NextFrame, {}},
          {K::Move, OVER_B},
          {K::NextFrame, {}},
          {K::Move, OVER_A},
          {K::NextFrame, {}},
          {K::Up, OVER_A}},
         {"enter A", "down A", "exit A", "enter B", "exit B", "enter A", "up A", "click A", "exit A"}},
        {"slide off to empty space",
         {{K::Down, OVER_A}, {K::NextFrame, {}}, {K::Move, NOWHERE}, {K::NextFrame, {}}, {K::Up, NOWHERE}},
         {"enter A", "down A", "exit A", "up A"}},
        {"press on empty space, slide onto A",
         {{K::Down, NOWHERE}, {K::NextFrame, {}}, {K::Move, OVER_A}, {K::NextFrame, {}}, {K::Up, OVER_A}},
         {"enter A", "exit A"}},
        {"hovering mouse",
         {{K::Move, OVER_A}, {K::NextFrame, {}}, {K::Move, OVER_B}, {K::NextFrame, {}}, {K::Move, OVER_A}},
         {}},
    };
    // The cases share one scene and only the log is cleared between them, so each gesture must
    // leave the mouse released for the next one.
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        for (const Action& act : c.actions) {
            switch (act.kind) {
            case K::Down:
                MouseDown(act.at);
                break;
            case K::Move:
                MouseMove(act.at);
                break;
            case K::Up:
                MouseUp(act.at);
                break;
            case K::NextFrame:
                Frame();
                break;
            }
        }
        // The first frame handles the last queued action; the second gives any event that follows
        // a frame later time to reach the log before it is compared.
        Frame();
        Frame();
        EXPECT_EQ(g_log, c.expected);
        EXPECT_EQ(EventSystem::PressedObject(0), nullptr);
    }
}

// A finger cannot hover, so a mouse moved without a press must not highlight or hold anything,
// although the position still counts as being over the interface.
TEST_F(EventSystemTest, HoveringMouseNeverHoldsAButton) {
    auto* button = a->AddComponent<Button>();
    for (Vec2 p : {OVER_A, OVER_B, OVER_A}) {
        MouseMove(p);
        Frame();
        EXPECT_EQ(EventSystem::HoveredObject(0), nullptr);
        EXPECT_FALSE(button->IsPressed());
    }
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(EventSystem::IsPointerOverUI(0)); // still a UI hit for the world's sake
}

TEST_F(EventSystemTest, EachTouchIsTrackedOnItsOwn) {
    // The numbers 11 and 22 are the ids the touches are queued with. The events carry pointer
    // numbers 1 and 2 instead, in the order in which the fingers came down.
    Input::QueueTouch(11, PointerAction::Down, OVER_A); // finger holding the move pad
    Frame();
    Input::QueueTouch(22, PointerAction::Down, OVER_B); // second finger taps jump
    Frame();
    Input::QueueTouch(22, PointerAction::Up, OVER_B);
    Frame();
    Frame();
    // Lifting the second finger must not release the first: A is still held two frames later.
    EXPECT_EQ(EventSystem::PressedObject(1), a);
    Input::QueueTouch(11, PointerAction::Up, OVER_A);
    Frame();
    Frame();
    const std::vector<std::string> expected = {"enter A #1", "down A #1",  "enter B #2", "down B #2",
                                               "up B #2",    "click B #2", "exit B #2",  "up A #1",
                                               "click A #1", "exit A #1"};
    EXPECT_EQ(g_log, expected);
}

// The build functions below receive a BlockingTest reference, and C++ does not let them reach the
// protected target maker through it, so public wrappers pass the calls on.
class BlockingTest : public EventSystemTest {
public:
    GameObject* Target(const std::string& name, Vec2 centre, GameObject* parent) {
        return MakeTarget(name, centre, parent);
    }
    GameObject* Cover(GameObject* parent) { return MakeStretched("cover", parent); }
    GameObject* NewCanvas(const std::string& name, int order) { return MakeCanvas(name, order); }
};

// Each build function gets the fixture, the canvas and target A, and adds its cover after A
// exists. Later siblings lie on top, so a cover blocks A unless it is moved, sorted below or made
// transparent to raycasts.
TEST_F(BlockingTest, WhatLiesOverAButtonDecidesWhetherItIsClicked) {
    const std::vector<std::pair<const char*, std::function<void(BlockingTest&, GameObject*, GameObject*)>>>
        builds = {
            {"nothing over it", [](BlockingTest&, GameObject*, GameObject*) {}},
            {"input blocker drawn after it",
             [](BlockingTest& t, GameObject* canvas, GameObject*) {
                 t.Cover(canvas)->AddComponent<InputBlocker>();
             }},
            {"input blocker drawn before it",
             [](BlockingTest& t, GameObject* canvas, GameObject*) {
                 t.Cover(canvas)->AddComponent<InputBlocker>();
                 canvas->FindChild("cover")->SetAsFirstSibling();
             }},
            {"blocker in a group that lets raycasts through",
             [](BlockingTest& t, GameObject* canvas, GameObject*) {
                 GameObject* cover = t.Cover(canvas);
                 cover->AddComponent<InputBlocker>();
                 // With raycasts let through, the blocker in this group no longer stops the press
                 // although it is drawn over A.
                 cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             }},
            {"blocker on a canvas sorted above",
             [](BlockingTest& t, GameObject*, GameObject*) {
                 t.Cover(t.NewCanvas("popup", 10))->AddComponent<InputBlocker>();
             }},
            {"blocker on a canvas sorted below",
             [](BlockingTest& t, GameObject*, GameObject*) {
                 t.Cover(t.NewCanvas("backdrop", -10))->AddComponent<InputBlocker>();
             }},
            {"a non-interactable button over it",
             [](BlockingTest& t, GameObject* canvas, GameObject*) {
                 GameObject* top = t.Target("top", {-300, 0}, canvas);
                 // A disabled button still takes the press; it does not pass it on to the button
                 // beneath.
                 top->AddComponent<Button>()->interactable = false;
             }},
            {"a plain image (no handler) over it",
             [](BlockingTest& t, GameObject* canvas, GameObject*) {
                 // The decoration is only 50 units wide but sits on A's centre, exactly where the
                 // press lands. Having no handler does not let the press through.
                 t.MakeRect("decor", canvas, {-300, 0}, {50, 50})->AddComponent<Image>();
             }},
            {"a plain image that is no raycast target",
             [](BlockingTest& t, GameObject* canvas, GameObject*) {
                 t.MakeRect("decor", canvas, {-300, 0}, {50, 50})->AddComponent<Image>()->raycastTarget =
                     false;
             }},
        };
    // Matched to the builds by index, so both lists must keep the same length and order when a
    // case is added or moved.
    const std::vector<bool> reaches = {true, false, true, true, false, true, false, false, true};
    for (size_t i = 0; i < builds.size(); ++i) {
        SCOPED_TRACE(builds[i].first);
        // Resets the whole scene, because covers and extra canvases from one case would otherwise
        // block the next.
        Engine::ResetForTests();
        SetUp();
        auto* button = a->AddComponent<Button>();
        int clicks = 0;
        Subscription s = button->onClick.Add([&] { ++clicks; });
        builds[i].second(*this, canvas, a);
        MouseDown(OVER_A);
        Frame();
        MouseUp(OVER_A);
        Frame();
        EXPECT_EQ(clicks, reaches[i] ? 1 : 0);
        // Looks for any event on A, not only clicks, so a blocked press must not even cause an
        // enter. The leading space keeps the match to the whole name; "down top" does not count.
        bool aHeard =
            std::any_of(g_log.begin(), g_log.end(), [](const std::string& e) { return e.ends_with(" A"); });
        EXPECT_EQ(aHeard, reaches[i]);
    }
}
