// The per-frame input snapshot: key edges inside one frame, repeats, several sources on one key, touches
// through their phases, pointers for the UI and typed text.
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

// Events are queued first, and BeginFrame() then turns them into the snapshot that the getters
// read, so each test queues, begins a frame and checks. Down and up edges belong to a single
// frame, while holds carry over until a release. All of it is static state, which is why the
// fixture resets it before and after each test.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::ResetForTests(); }
    void TearDown() override { Input::ResetForTests(); }
};

TEST_F(InputTest, KeySnapshotFrameByFrame) {
    struct KeyEvent {
        bool down;
        // The default lets most cases name only the direction, as in {true}.
        InputSource source = InputSource::Keyboard;
    };
    struct Frame {
        std::vector<KeyEvent> events;
        // The cases fill these by position, so changing the order here would change the meaning of
        // each row.
        bool down, up, held;
        bool releaseAll = false;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const InputSource pad = InputSource::ControllerButton;
    // A frame reads as its events, then down, up and held: {{{true}}, true, false, true} is one
    // press that shows a down edge, no up edge and a held key.
    const Case cases[] = {
        {"press, hold, release",
         {{{{true}}, true, false, true},
          {{}, false, false, true},
          {{{false}}, false, true, false},
          {{}, false, false, false}}},
        {"press and release inside one frame",
         {{{{true}, {false}}, true, true, false}, {{}, false, false, false}}},
        {"key repeat is no new press",
         {{{{true}}, true, false, true}, {{{true}, {true}}, false, false, true}}},
        {"release and press again inside one frame",
         {{{{true}}, true, false, true}, {{{false}, {true}}, true, true, true}}},
        {"held by two sources until both let go",
         {{{{true}}, true, false, true},
          {{{true, pad}}, false, false, true},
          {{{false}}, false, false, true},
          {{{false, pad}}, false, true, false}}},
        {"release without a press does nothing", {{{{false}}, false, false, false}}},
        {"release all lets go", {{{{true}, {true, pad}}, true, false, true}, {{}, false, true, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp() clears the state only once, while each case must start with no key held by any
        // source.
        Input::ResetForTests();
        int n = 0;
        for (const Frame& f : c.frames) {
            SCOPED_TRACE(::testing::Message() << "frame " << n++);
            // The events go in before a release of everything, so a frame with both would let go
            // of what it had just pressed.
            for (const KeyEvent& e : f.events)
                Input::QueueKey(Key::Space, e.down, e.source);
            if (f.releaseAll)
                Input::QueueReleaseAll();
            Input::BeginFrame();
            EXPECT_EQ(Input::GetKeyDown(Key::Space), f.down);
            EXPECT_EQ(Input::GetKeyUp(Key::Space), f.up);
            EXPECT_EQ(Input::GetKey(Key::Space), f.held);
            EXPECT_FALSE(Input::GetKey(Key::Left)); // keys are independent
        }
    }
}

TEST_F(InputTest, TheSnapshotChangesOnlyAtBeginFrame) {
    // An empty frame first, so the checks after queueing read a finished snapshot rather than the
    // state after the reset.
    Input::BeginFrame();
    Input::QueueKey(Key::Right, true);
    Input::QueuePointer(PointerAction::Down, {5, 6});
    EXPECT_FALSE(Input::GetKey(Key::Right));
    EXPECT_FALSE(Input::Mouse().pressed);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Right));
    EXPECT_TRUE(Input::Mouse().down);
    // Two BeginFrame() calls since the reset; queueing does not count as a frame.
    EXPECT_EQ(Input::FrameCount(), 2);
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
    using P = TouchPhase;
    Input::QueueTouch(77, PointerAction::Down, {10, 20});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // 77 is the number the finger was queued under. The game sees a small id instead, starting at
    // 1.
    EXPECT_EQ(Input::GetTouch(0).id, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, P::Began);

    Input::BeginFrame();
    // No event came for the finger, so it is still listed, as resting.
    EXPECT_EQ(Input::GetTouch(0).phase, P::Stationary);

    // A second finger while the first is held gets the next id; the first moves.
    Input::QueueTouch(78, PointerAction::Down, {300, 40});
    Input::QueueTouch(77, PointerAction::Move, {15, 25});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, P::Moved);
    // Touches keep the order in which they began, so the first finger stays at index 0 although
    // its move was queued after the second press.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(15, 25));
    EXPECT_EQ(Input::GetTouch(1).id, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, P::Began);

    Input::QueueTouch(77, PointerAction::Up, {16, 26});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2); // an ended touch is still seen in the frame it ends
    EXPECT_EQ(Input::GetTouch(0).phase, P::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, P::Stationary);

    // The freed id is given to the next finger.
    Input::QueueTouch(79, PointerAction::Down, {50, 50});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // The ended touch has left the list, so the second finger moves from index 1 to index 0 but
    // keeps its id 2. Code that follows a finger must go by id, not by index.
    EXPECT_EQ(Input::GetTouch(0).id, 2);
    // Id 1 was free again after the ended touch left, so finger 79 gets it rather than 3.
    EXPECT_EQ(Input::GetTouch(1).id, 1);
    // An index past the end gives a touch with id -1 instead of failing.
    EXPECT_EQ(Input::GetTouch(5).id, -1);
}

TEST_F(InputTest, ATapInsideOneFrameIsSeenBeganThenEnded) {
    Input::QueueTouch(5, PointerAction::Down, {100, 100});
    Input::QueueTouch(5, PointerAction::Up, {102, 101});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // A touch has one phase per frame, so the press is shown now and the end put off to the next
    // frame. The pointer below has separate flags and reports both at once.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    ASSERT_EQ(Input::Pointers().size(), 2u);
    // The mouse is always at index 0, and touches follow it.
    const Pointer& p = Input::Pointers()[1];
    EXPECT_TRUE(p.isTouch);
    EXPECT_EQ(p.id, 1);
    EXPECT_TRUE(p.down);
    EXPECT_TRUE(p.up);
    EXPECT_FALSE(p.pressed);
    // The press position stays where the finger went down, while the position follows to where it
    // was lifted.
    EXPECT_EQ(p.pressPosition, Vec2(100, 100));
    EXPECT_EQ(p.position, Vec2(102, 101));

    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::Pointers()[1].up); // the release was reported once
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    // Only the mouse is left once the touch has gone.
    EXPECT_EQ(Input::Pointers().size(), 1u);
}

TEST_F(InputTest, TheMouseIsAPointerNeverATouch) {
    Input::QueuePointer(PointerAction::Move, {3, 4});
    Input::QueuePointer(PointerAction::Down, {5, 6});
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    ASSERT_EQ(Input::Pointers().size(), 1u);
    const Pointer& m = Input::Pointers()[0];
    EXPECT_EQ(m.id, Input::MOUSE_POINTER_ID);
    EXPECT_FALSE(m.isTouch);
    EXPECT_TRUE(m.pressed);
    EXPECT_TRUE(m.down);
    // The press is taken where the button went down, not at the earlier move to 3, 4.
    EXPECT_EQ(m.pressPosition, Vec2(5, 6));

    Input::QueuePointer(PointerAction::Move, {40, 60});
    Input::QueuePointer(PointerAction::Down, {41, 61}); // already held: no new press
    Input::BeginFrame();
    EXPECT_FALSE(Input::Mouse().down);
    EXPECT_EQ(Input::Mouse().pressPosition, Vec2(5, 6));
    // A repeated press is no new press, but its position still counts.
    EXPECT_EQ(Input::Mouse().position, Vec2(41, 61));

    Input::QueueReleaseAll();
    Input::BeginFrame();
    // Releasing everything lets go of the mouse as well as the keys, with a normal up edge.
    EXPECT_TRUE(Input::Mouse().up);
    EXPECT_FALSE(Input::Mouse().pressed);
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    EXPECT_FALSE(Input::IsTextInputWanted());
    Input::StartTextInput();
    // Asking for text takes effect at once, without waiting for BeginFrame().
    EXPECT_TRUE(Input::IsTextInputWanted());
    Input::QueueText("ă");
    Input::QueueText("12");
    Input::BeginFrame();
    // Texts queued in one frame are joined in order, and a letter of more than one byte comes
    // through whole.
    EXPECT_EQ(Input::TextTyped(), "ă12");
    Input::BeginFrame();
    EXPECT_EQ(Input::TextTyped(), "");
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    for (int i = 0; i < KEY_COUNT; ++i) {
        Key key = static_cast<Key>(i);
        ASSERT_FALSE(KeyName(key).empty());
        // This also requires the names to be unique: with one name for two keys, one of them would
        // come back as the other.
        EXPECT_EQ(KeyFromName(KeyName(key)), key);
    }
    // Upper and lower case make no difference when a name is looked up.
    EXPECT_EQ(KeyFromName("escape"), Key::Escape);
    // An unknown name gives an empty optional, so callers can tell it from a real key.
    EXPECT_EQ(KeyFromName("Jump"), std::nullopt);
}

} // namespace
