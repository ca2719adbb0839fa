// Sliders and text fields driven by pointers and typing, as the settings and developer panels use them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/UiFixture.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace platform;

// The tests here build a small canvas, queue pointer, text or key input, and run Frame before they
// read the widget, because the checks expect queued input to have taken effect by then. The
// fixture adds nothing to UiFixture, and each test makes its own canvas, so no widget state passes
// from one test to the next.
class WidgetTest : public UiFixture {};

TEST_F(WidgetTest, SliderFollowsThePointerAndShowsItsValue) {
    GameObject* canvas = MakeCanvas();
    GameObject* track = MakeRect("slider", canvas, {0, 0}, {400, 40});
    track->AddComponent<Image>();
    GameObject* fill = MakeStretched("fill", track);
    // The fill covers part of the track, so it is taken out of pointer hits and leaves them to the
    // object that carries the slider.
    fill->AddComponent<Image>()->raycastTarget = false;
    auto* slider = track->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> values;
    // The lambda holds values by reference; s is declared after it and so is destroyed first.
    Subscription s = slider->onValueChanged.Add([&](float v) { values.push_back(v); });

    // The track is 400 wide and centred on 0, so x = 100 lies 300 of 400 units from its left end:
    // 0.75 of the range 0 to 10 is 7.5.
    MouseDown(Screen({100, 0})); // three quarters along
    Frame();
    EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
    MouseMove(Screen({-100, 0}));
    Frame();
    MouseUp(Screen({-100, 0}));
    Frame();
    EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
    // The press and the drag report one change each; the release at the same point must not add a
    // third.
    EXPECT_EQ(values.size(), 2u);
    // The fill's right anchor is the value as a share of the range, 2.5 / 10 = 0.25, which makes
    // it 0.25 * 400 = 100 wide.
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->anchorMax().x, 0.25f, 1e-4f);
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->size().x, 100, 1e-3f);

    // A display-only slider (not interactable) keeps its value.
    slider->interactable = false;
    // On an interactable slider this point would give 350 / 400 of the range, 8.75, so an
    // unchanged 2.5 shows that the press was ignored.
    MouseDown(Screen({150, 0}));
    Frame();
    MouseUp(Screen({150, 0}));
    Frame();
    EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
}

TEST_F(WidgetTest, TextFieldTakesTypingWhileFocused) {
    GameObject* canvas = MakeCanvas();
    GameObject* box = MakeRect("field", canvas, {0, 0}, {400, 60});
    box->AddComponent<Image>();
    GameObject* label = MakeStretched("text", box);
    auto* text = label->AddComponent<Text>();
    text->raycastTarget = false;
    auto* field = box->AddComponent<InputField>();
    field->textComponent = text;
    field->contentType = InputField::ContentType::IntegerNumber;
    std::vector<std::string> ended;
    Subscription s = field->onEndEdit.Add([&](std::string t) { ended.push_back(t); });
    MakeRect("elsewhere", canvas, {0, 300}, {100, 100})->AddComponent<Image>();

    Input::QueueText("5");
    Frame();
    EXPECT_EQ(field->text(), ""); // not focused yet

    MouseDown(Screen({0, 0}));
    Frame();
    MouseUp(Screen({0, 0}));
    // No frame runs between the release and these checks.
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::IsTextInputWanted());
    // Filtering works by character: the letter is dropped and the digits around it stay.
    Input::QueueText("-12a3");
    Frame();
    EXPECT_EQ(field->text(), "-123");
    Input::QueueKey(Key::Backspace, true);
    Frame();
    Input::QueueKey(Key::Backspace, false);
    // Backspace has left "-12". The new minus is not at the start and is dropped, the 4 is
    // appended.
    Input::QueueText("-4");
    Frame();
    EXPECT_EQ(field->text(), "-124"); // a minus sign only leads
    EXPECT_EQ(text->text, "-124");

    Input::QueueKey(Key::Enter, true);
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::IsTextInputWanted());
    EXPECT_EQ(ended, std::vector<std::string>{"-124"});

    // Focus again, then a press elsewhere ends the edit.
    MouseDown(Screen({0, 0}));
    Frame();
    MouseUp(Screen({0, 0}));
    Frame();
    EXPECT_TRUE(field->isFocused());
    MouseDown(Screen({0, 300}));
    Frame();
    MouseUp(Screen({0, 300}));
    Frame();
    EXPECT_FALSE(field->isFocused());
    // Losing focus to another object reports the end of the edit exactly once, as Enter did.
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(WidgetTest, NonInteractableButtonsTakeNoClicksAndShowTheDisabledTint) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeStretched("panel", canvas);
    GameObject* g = MakeRect("button", panel, {0, 0}, {200, 100});
    auto* image = g->AddComponent<Image>();
    auto* button = g->AddComponent<Button>();
    int clicks = 0;
    Subscription s = button->onClick.Add([&] { ++clicks; });
    auto tap = [&] {
        MouseDown(Screen({0, 0}));
        Frame();
        MouseUp(Screen({0, 0}));
        Frame();
    };
    struct Case {
        const char* name;
        bool buttonInteractable, groupInteractable;
        int clicks;
    };
    auto* group = panel->AddComponent<CanvasGroup>();
    for (const Case& c : {Case{"interactable", true, true, 1}, Case{"button off", false, true, 0},
                          Case{"group off", true, false, 0}}) {
        SCOPED_TRACE(c.name);
        // One button serves all the cases, so the count starts again for each.
        clicks = 0;
        button->interactable = c.buttonInteractable;
        group->interactable = c.groupInteractable;
        tap();
        EXPECT_EQ(clicks, c.clicks);
        // Called by hand so that the tint reflects the flags set above before it is read.
        button->OnBeforeDraw();
        EXPECT_EQ(image->stateTint, c.clicks ? button->colors.normalColor : button->colors.disabledColor);
    }
}
