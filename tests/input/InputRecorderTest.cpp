// Recording the player's input: the script written while playing makes the same snapshot, frame for frame,
// when it is played back.
#include "platform/input/InputRecorder.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <vector>

using namespace platform;

namespace {

// What the game can read of one frame's input.
struct Snapshot {
    // One number per key in key order, packed by Take().
    std::vector<int> keys; // held, down, up per key
    bool pressed = false, down = false, up = false;
    // Compared exactly, without a tolerance, so the script must write a position with enough
    // digits to read back as the same float.
    float x = 0, y = 0, pressX = 0, pressY = 0;
    // Defaulted, so a field added later is compared without further work.
    bool operator==(const Snapshot&) const = default;
};

// Reads the static input state, so it has to follow BeginFrame() for the frame it describes.
// Touches are not part of it.
Snapshot Take() {
    Snapshot s;
    for (int i = 0; i < KEY_COUNT; ++i) {
        auto k = static_cast<Key>(i);
        // Held counts 4, down 2 and up 1, so each mix has its own number: 6 is a fresh press, 4 a
        // plain hold, 3 a tap inside the frame, 7 a release and new press that stays held.
        s.keys.push_back(Input::GetKey(k) * 4 + Input::GetKeyDown(k) * 2 + Input::GetKeyUp(k));
    }
    const Pointer& m = Input::Mouse();
    s.pressed = m.pressed, s.down = m.down, s.up = m.up;
    s.x = m.position.x, s.y = m.position.y, s.pressX = m.pressPosition.x, s.pressY = m.pressPosition.y;
    return s;
}

// Plays `frames` frames, queueing each frame's events with `queue`, and records them; returns the script
// and the snapshot of every frame.
std::string Record(int frames, const std::function<void(int)>& queue, std::vector<Snapshot>& seen) {
    // Recording and replay both start with nothing held; a key left over from before would be in
    // one of them only.
    Input::ResetForTests();
    std::ostringstream out;
    InputRecorder recorder(out);
    // Frames count from 1 in the script, so frame f is found at seen[f - 1] in the replay.
    for (int f = 1; f <= frames; ++f) {
        queue(f);
        Input::BeginFrame();
        // After BeginFrame(), so the changes are written under the number of the frame whose
        // snapshot shows them.
        recorder.RecordFrame(f);
        seen.push_back(Take());
    }
    return out.str();
}

// Plays `script` back and compares each frame with what was recorded.
void ExpectReplaysTheSame(const std::string& script, const std::vector<Snapshot>& seen) {
    Input::ResetForTests();
    LogCapture capture;
    ScriptedInput replay;
    replay.Parse(script, "recorded.txt");
    // A malformed line is skipped, which would only show later as a puzzling difference, so it is
    // ruled out first.
    ASSERT_EQ(replay.MalformedLines(), 0) << script;
    for (size_t f = 1; f <= seen.size(); ++f) {
        // Takes the place of queue(f) in Record(): the events go in before BeginFrame() builds the
        // frame.
        replay.EventsForFrame(int(f));
        Input::BeginFrame();
        // Stops at the first differing frame, as holds carry over and later frames would mostly
        // repeat the same error.
        ASSERT_EQ(Take(), seen[f - 1]) << "frame " << f << " of\n" << script;
    }
}

class InputRecorderTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ResetForTests(); }
    // The input state is static and would carry held keys into the next test.
    void TearDown() override { Input::ResetForTests(); }
};

// The changes inside one frame that a naive "what is held now" recording loses.
TEST_F(InputRecorderTest, ChangesInsideOneFrameReplayTheSame) {
    using Events = std::function<void()>;
    // Frame 1 sets up what is held, frame 2 makes the changes, and the empty frames 3 and 4 show a
    // hold or an edge that the replay leaves behind.
    struct Case {
        const char* name;
        Events before; // frame 1
        Events during; // frame 2
    };
    const Case cases[] = {
        {"a tap inside a frame", [] {},
         [] { Input::QueueKey(Key::Space, true), Input::QueueKey(Key::Space, false); }},
        {"let go and pressed again", [] { Input::QueueKey(Key::Right, true); },
         [] { Input::QueueKey(Key::Right, false), Input::QueueKey(Key::Right, true); }},
        {"let go, pressed and let go", [] { Input::QueueKey(Key::Right, true); },
         [] {
             // Right goes from held to not held, yet the frame must also show a press. A script
             // with only the final release would replay as 1 (up) instead of 3 (down and up).
             Input::QueueKey(Key::Right, false), Input::QueueKey(Key::Right, true);
             Input::QueueKey(Key::Right, false);
         }},
        {"tapped then held", [] {},
         [] {
             // Ends like a plain press, but the release in between sets the up edge too: 7 rather
             // than 6.
             Input::QueueKey(Key::D, true), Input::QueueKey(Key::D, false);
             Input::QueueKey(Key::D, true);
         }},
        {"two sources hold one key", [] { Input::QueueKey(Key::Left, true, InputSource::Keyboard); },
         [] {
             // The hold passes from one source to the other without the key being let go, so the
             // frame shows 4, held with no edge.
             Input::QueueKey(Key::Left, true, InputSource::ControllerStick);
             Input::QueueKey(Key::Left, false, InputSource::Keyboard);
         }},
        {"focus lost",
         [] {
             // A key and the pointer are both held, so the release in frame 2 has to let go of
             // both.
             Input::QueueKey(Key::Up, true), Input::QueuePointer(PointerAction::Down, {5, 6});
         },
         [] { Input::QueueReleaseAll(); }},
        {"a click with a drag",
         [] {
             Input::QueuePointer(PointerAction::Move, {10, 20});
         },
         [] {
             // The frame keeps one press position and one last position: 11.5, 20 and 640, 360.
             // The point moved to in between shows in neither.
             Input::QueuePointer(PointerAction::Down, {11.5f, 20});
             Input::QueuePointer(PointerAction::Move, {1.f / 3, 700.25f});
             Input::QueuePointer(PointerAction::Up, {640, 360});
         }},
        {"a click then a press that stays", [] {},
         [] {
             // The order matters: with the press, release and press written in another order the
             // pointer would not end held at 7, 8.
             Input::QueuePointer(PointerAction::Down, {1, 2});
             Input::QueuePointer(PointerAction::Up, {3, 4});
             Input::QueuePointer(PointerAction::Down, {5, 6});
             Input::QueuePointer(PointerAction::Move, {7, 8});
         }},
        {"released and pressed elsewhere",
         [] {
             Input::QueuePointer(PointerAction::Down, {1, 2});
         },
         [] {
             // The pointer is pressed before and after this frame, so comparing only the held
             // state would miss both the release and the new press position.
             Input::QueuePointer(PointerAction::Up, {3, 4});
             Input::QueuePointer(PointerAction::Down, {5, 6});
         }},
    };
    for (const Case& c : cases) {
        // A failed replay leaves only the helper, so the remaining cases still run, and this names
        // the one that failed.
        SCOPED_TRACE(c.name);
        std::vector<Snapshot> seen;
        const std::string script = Record(
            4, [&](int f) { f == 1   ? c.before()
                            : f == 2 ? c.during()
                                     : void(); }, seen);
        ExpectReplaysTheSame(script, seen);
    }
}

// A long run of random input from every source the runner has.
TEST_F(InputRecorderTest, ARandomRunReplaysFrameForFrame) {
    // A fixed seed, so that a failure comes back on the next run.
    std::mt19937 rng(29);
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    const InputSource sources[] = {InputSource::Keyboard, InputSource::KeyboardAlt,
                                   InputSource::ControllerButton, InputSource::Script};
    std::vector<Snapshot> seen;
    const std::string script = Record(
        2000,
        [&](int) {
            // 0 to 4 events per frame, so empty frames and several changes in one frame both
            // occur.
            for (int n = pick(5); n > 0; --n) {
                // Of nine picks one releases everything, three move or press the pointer and five
                // change a key.
                switch (pick(9)) {
                case 0:
                    Input::QueueReleaseAll();
                    break;
                case 1:
                case 2:
                case 3: {
                    // Sevenths have no exact decimal form, which tests how precisely positions are
                    // written. y runs from -0.5 to 719.5, so negative values occur too.
                    const Vec2 at{float(pick(1281)) + float(pick(7)) / 7.f, float(pick(721)) - 0.5f};
                    Input::QueuePointer(PointerAction(pick(3)), at);
                    break;
                }
                default:
                    // Presses of a held key and releases of one that is not held come up as well;
                    // pick(4) must match the length of sources.
                    Input::QueueKey(Key(pick(KEY_COUNT)), pick(2) == 0, sources[pick(4)]);
                }
            }
        },
        seen);
    ExpectReplaysTheSame(script, seen);
}

// Frames without a change write nothing.
TEST_F(InputRecorderTest, OnlyChangesAreWritten) {
    std::vector<Snapshot> seen;
    const std::string script = Record(
        100,
        [](int f) {
            if (f == 10)
                Input::QueueKey(Key::Right, true);
            if (f == 50)
                Input::QueueKey(Key::Right, false);
        },
        seen);
    // The frames from 11 to 49, where the key is merely held, add no line.
    EXPECT_EQ(script, "10 Right down\n50 Right up\n");
}

} // namespace
