// Input scripts: the lines a headless run plays, what a malformed line reports, and how the events reach
// the input snapshot on their frame.
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform;

namespace {

// Parse() turns the text of a script into events sorted by frame, and Load() does the same from a
// file. EventsForFrame() then queues one frame's events into the static Input, where they show
// after the next BeginFrame(). Lines that cannot be read are counted, logged and left out, so most
// checks look at both the events and the captured log.
class ScriptedInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::ResetForTests();
        Log::ResetForTests();
    }
    void TearDown() override { Input::ResetForTests(); }
};

TEST_F(ScriptedInputTest, GoodLinesBecomeEventsInFrameOrder) {
    // Mixes what a script may contain: comments, an empty line, a Windows line end, words in other
    // cases, frames out of order and a last line without a line break.
    const char* script = "# walk right, jump, tap the pause button\n"
                         "\n"
                         "10 Right down\r\n"
                         "   # indented comment\n"
                         "2 touch 1200.5 40 down\n"
                         "10 space DOWN\n"
                         "3 touch 1200 41 move\n"
                         "4 touch 1200 41 up\n"
                         "30 Right up\n"
                         "10 Escape down";
    ScriptedInput input;
    LogCapture capture;
    // The name is used for the messages only; no file is read.
    input.Parse(script, "walk.txt");
    EXPECT_EQ(input.MalformedLines(), 0);
    EXPECT_EQ(capture.Count(LogLevel::Warn), 0u);
    const auto& events = input.Events();
    // Ten lines, of which two comments and one empty line make no event.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].frame, 2);
    EXPECT_EQ(events[0].kind, ScriptedInput::Event::Kind::Touch);
    EXPECT_EQ(events[0].position, Vec2(1200.5f, 40));
    EXPECT_EQ(events[0].line, 5);
    // Frame 10 keeps the written order.
    EXPECT_EQ(events[3].key, Key::Right);
    EXPECT_TRUE(events[3].down);
    EXPECT_EQ(events[4].key, Key::Space);
    EXPECT_EQ(events[5].key, Key::Escape);
    // The highest frame, not the frame of the last line written, which is 10.
    EXPECT_EQ(input.LastFrame(), 30);
}

TEST_F(ScriptedInputTest, MalformedLinesAreLoggedWithTheirLineAndSkipped) {
    struct Case {
        const char* line;
        // Only a part of the expected message, so its wording around this can change.
        const char* reason;
    };
    // The nan and inf rows matter because common number parsers accept these words, so a position
    // needs a check of its own for being finite.
    const Case cases[] = {
        {"x Right down", "frame \"x\""},
        {"-1 Right down", "at least 0"},
        {"5", "missing"},
        {"5 Jump down", "unknown key \"Jump\""},
        {"5 Right pressed", "\"pressed\" is not down or up"},
        {"5 Right", "exactly one of down|up"},
        {"5 Right down now", "exactly one of down|up"},
        {"5 touch 10 down", "needs X Y"},
        {"5 touch ten 20 down", "not two finite numbers"},
        {"5 touch nan 20 down", "not two finite numbers"},
        {"5 touch 10 inf down", "not two finite numbers"},
        {"5 touch -inf 20 move", "not two finite numbers"},
        {"5 touch 10 20 tap", "\"tap\" is not down, up or move"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new capture for each case, so that the count of one warning holds for this line alone.
        LogCapture capture;
        ScriptedInput input;
        // The bad line is the third, after a good line and a comment, which gives the
        // "moves.txt:3: " expected below.
        input.Parse(std::string("1 Left down\n# note\n") + c.line + "\n2 Left up\n", "moves.txt");
        EXPECT_EQ(input.MalformedLines(), 1);
        EXPECT_EQ(input.Events().size(), 2u); // the good lines around it still count
        ASSERT_EQ(capture.Count(LogLevel::Warn), 1u);
        EXPECT_TRUE(capture.Contains("moves.txt:3: ")) << capture.Lines().back().text;
        EXPECT_TRUE(capture.Contains(c.reason)) << capture.Lines().back().text;
    }
}

TEST_F(ScriptedInputTest, EventsReachTheSnapshotOnTheirFrame) {
    ScriptedInput input;
    input.Parse(
        "1 Right down\n1 Space down\n1 Space up\n2 touch 100 200 down\n3 Right up\n3 touch 100 200 up\n",
        "t");
    struct Expect {
        bool rightHeld, spaceDown, spaceHeld, mousePressed;
    };
    // One row per frame from 0. On frame 1 Space is pressed and released, so it shows a down edge
    // but is not held; frame 0 has no events at all.
    const Expect frames[] = {{false, false, false, false},
                             {true, true, false, false},
                             {true, false, false, true},
                             {false, false, false, false}};
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        // Has to come before BeginFrame(), or the events would show one frame late.
        input.EventsForFrame(frame);
        Input::BeginFrame();
        EXPECT_EQ(Input::GetKey(Key::Right), frames[frame].rightHeld);
        EXPECT_EQ(Input::GetKeyDown(Key::Space), frames[frame].spaceDown);
        EXPECT_EQ(Input::GetKey(Key::Space), frames[frame].spaceHeld);
        EXPECT_EQ(Input::Mouse().pressed, frames[frame].mousePressed);
        EXPECT_EQ(Input::TouchCount(), 0); // a scripted touch is the mouse by default
    }
    // Still frame 3: the up edge is there, and the position stays where the pointer was let go.
    EXPECT_TRUE(Input::Mouse().up);
    EXPECT_EQ(Input::Mouse().position, Vec2(100, 200));
}

TEST_F(ScriptedInputTest, TouchesCanBeFingers) {
    ScriptedInput input;
    // Set before the events are played; the same script line then becomes a finger and leaves the
    // mouse alone.
    input.SetTouchAsFinger(true);
    input.Parse("0 touch 10 20 down\n", "t");
    input.EventsForFrame(0);
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(10, 20));
    EXPECT_FALSE(Input::Mouse().pressed);
}

TEST_F(ScriptedInputTest, LoadsFilesAndReportsUnreadableOnes) {
    auto path = std::filesystem::temp_directory_path() /
                ("emberfall-script-" + std::to_string(static_cast<long>(getpid())) + ".txt");
    {
        // The inner block closes the stream, so the text is on disk before Load() reads it.
        std::ofstream out(path);
        out << "0 D down\n1 bad line\n";
    }
    ScriptedInput input;
    LogCapture capture;
    // A malformed line does not make loading fail; it is reported and the good line is kept.
    ASSERT_TRUE(input.Load(path.string()));
    EXPECT_EQ(input.Events().size(), 1u);
    EXPECT_TRUE(capture.Contains(path.string() + ":2: "));
    std::filesystem::remove(path);

    // The file was just removed, so the same path now stands for one that cannot be opened.
    EXPECT_FALSE(input.Load(path.string()));
    // A failed load also clears the events of the earlier one, so an old script cannot go on
    // playing.
    EXPECT_TRUE(input.Events().empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, path.string()));

    // A device that never ends is read only up to the limit, and refused.
    EXPECT_FALSE(input.Load("/dev/zero"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "larger than"));
}

TEST_F(ScriptedInputTest, ManyMalformedLinesLogOnlyTheFirstFewAndTheirCount) {
    std::string text(64, 'x');
    for (int i = 0; i < 500; ++i)
        text += "\n" + std::string(10000, 'q'); // long garbage words are cut in the log
    LogCapture capture;
    ScriptedInput input;
    input.Parse(text, "junk.txt");
    // The line of 64 letters plus the 500 long ones: all are counted, though only the first few
    // are logged.
    EXPECT_EQ(input.MalformedLines(), 501);
    // The extra warning is the closing one with the total.
    EXPECT_EQ(capture.Count(LogLevel::Warn), size_t(ScriptedInput::MAX_LOGGED_LINES) + 1);
    EXPECT_TRUE(capture.Contains("501 malformed lines"));
    for (const auto& line : capture.Lines())
        EXPECT_LT(line.text.size(), 200u);
}

} // namespace
