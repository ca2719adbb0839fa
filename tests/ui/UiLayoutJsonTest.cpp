// A popup written as data: the template loader builds the canvas, the layout group places the button, and
// the button's binding calls the named method with its argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/UiFixture.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace platform;

namespace {

// Writes each call down as text, so one comparison checks which methods ran, in what order and
// with what arguments.
class PopupReceiver : public Component {
public:
    std::vector<std::string> calls;
    void OnBoardOk(int level) { calls.push_back("OnBoardOk " + std::to_string(level)); }
    void Close() { calls.push_back("Close"); }
    void SetMusic(bool on) { calls.push_back(std::string("SetMusic ") + (on ? "on" : "off")); }
};

// The root's id "popup" is what the "#popup" references point to, so the bindings reach the
// PopupReceiver on the root. The OK button has two bindings: the first carries the argument 3, the
// second carries none. The toggle starts on and names its child "check" as its graphic. The
// backdrop is stretched over the whole canvas, while the panel is 600 x 400 at the centre.
const char* POPUP = R"({
  "id": "popup", "name": "popup-board",
  "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "fields": {"sortingOrder": 5}},
    {"type": "CanvasScaler", "fields": {"referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}},
    {"type": "PopupReceiver"}
  ],
  "children": [
    {"name": "backdrop", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Image", "fields": {"color": [0, 0, 0, 0.6]}},
      {"type": "InputBlocker"}]},
    {"name": "main-panel", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [600, 400]}},
      {"type": "Image", "fields": {"color": [0.2, 0.3, 0.5, 1], "raycastTarget": false}},
      {"type": "VerticalLayoutGroup", "fields": {"padding": {"top": 20, "bottom": 20}, "spacing": 10,
        "childAlignment": "UpperCenter", "childForceExpandWidth": false, "childForceExpandHeight": false}}],
     "children": [
      {"name": "title", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [500, 60]}},
        {"type": "Text", "fields": {"text": "Level 3", "fontSize": 48, "alignment": "MiddleCenter", "raycastTarget": false}}]},
      {"name": "button-ok", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [240, 80]}},
        {"type": "Image", "fields": {"color": [0.3, 0.8, 0.3, 1]}},
        {"type": "Button", "fields": {"onClick": [
          {"target": {"ref": "#popup"}, "method": "OnBoardOk", "argument": 3},
          {"target": {"ref": "#popup"}, "method": "Close"}]}}],
       "children": [
        {"name": "label", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Text", "fields": {"text": "OK", "alignment": "MiddleCenter"}}]}]},
      {"name": "toggle-music", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [80, 80]}},
        {"type": "Image"},
        {"type": "Toggle", "fields": {"isOn": true, "graphic": {"child": "check"},
          "onValueChanged": [{"target": {"ref": "#popup"}, "method": "SetMusic"}]}}],
       "children": [
        {"name": "check", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"raycastTarget": false}}]}]}
     ]}
  ]
})";

} // namespace

class UiLayoutJsonTest : public UiFixture {
public:
    // The popup text names the component type and its methods as strings, so they are registered
    // here, before a test loads the text.
    void SetUp() override {
        UiFixture::SetUp();
        ComponentRegistry::Add<PopupReceiver>("PopupReceiver")
            .Method("OnBoardOk", &PopupReceiver::OnBoardOk)
            .Method("Close", &PopupReceiver::Close)
            .Method("SetMusic", &PopupReceiver::SetMusic);
    }
    // Press and release each get a frame of their own, so the interface sees them as two separate
    // steps.
    void Tap(Vec2 screen) {
        MouseDown(screen);
        Frame();
        MouseUp(screen);
        Frame();
    }
};

// Follows the popup from text to template to live object, then taps the button, the toggle and the
// backdrop in turn. The list of calls is emptied between taps, so each check sees one tap only.
TEST_F(UiLayoutJsonTest, AButtonBindingFromDataCallsTheNamedMethod) {
    GameObject* tpl = Templates::FromText(POPUP, "popup-board.json");
    ASSERT_NE(tpl, nullptr);
    // The template is only the model. The lookups and taps below work on this copy, and the frame
    // that follows lays it out.
    GameObject* popup = Instantiate(*tpl);
    Frame();
    // Checked after the frame, so errors logged while loading, copying or laying out all count.
    EXPECT_TRUE(Log::Errors().empty());
    auto* receiver = popup->GetComponent<PopupReceiver>();
    ASSERT_NE(receiver, nullptr);

    // The column: 20 padding, the 60-high title, 10 spacing, then the 80-high button (centre 130 below the
    // panel's top edge, which is 200 above the screen centre).
    GameObject* ok = popup->Find("main-panel/button-ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->transform().position().xy(), Vec2(WIDTH / 2.f, HEIGHT / 2.f + 200 - 130));

    // The tap lands on the button's centre, 70 above the middle of the screen. One tap must run
    // both bindings in the order in which they are written.
    Tap(Screen({0, 200 - 130}));
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"OnBoardOk 3", "Close"}));

    // The toggle passes its new value to a binding without an argument; its checkmark follows.
    receiver->calls.clear();
    // Going down from the panel's top edge: padding 20, title 60, gap 10, button 80, gap 10 and
    // half of the 80-high toggle. That is 220, or 20 below the screen centre. The toggle started
    // on, so one tap turns it off.
    Tap(Screen({0, 200 - 20 - 60 - 10 - 80 - 10 - 40}));
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"SetMusic off"});
    EXPECT_FALSE(popup->Find("main-panel/toggle-music/check")->GetComponent<Image>()->enabled());

    // The backdrop's blocker swallows taps beside the panel.
    receiver->calls.clear();
    // The panel reaches 300 to each side of the centre, so at x = 700 only the backdrop is under
    // the pointer.
    Tap(Screen({700, 0}));
    EXPECT_TRUE(receiver->calls.empty());
}
