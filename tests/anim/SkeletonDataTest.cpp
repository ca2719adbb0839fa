/*
 * Checks skeleton loading from both sides. The figure shared by the animation tests is read from
 * the content folder and compared with the counts, durations and event that are expected of it.
 * Then a table of broken JSON texts goes straight to the parser, and each must give a null result
 * and exactly one error that tells where the fault lies. Log capture connects the two halves of
 * that second check, since the reason for a refusal is reported only through the log.
 */
#include "platform/anim/SkeletonData.h"
#include "platform/util/ContentPaths.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

using namespace platform;

// The frame counts in the component tests are worked out from these durations and from the hit at
// 0.25 s, so a change to the figure's timing has to be carried over there too.
TEST(SkeletonDataTest, LoadsTheTestFigure) {
    auto data = SkeletonData::LoadFile(std::string(platform::SourceContentDir()) + "/skeletons/test-figure.json");
    ASSERT_TRUE(data);
    // A range rather than an exact number, so a bone can be added or removed without touching this
    // test.
    EXPECT_GE(data->bones.size(), 8u);
    EXPECT_LE(data->bones.size(), 12u);
    ASSERT_TRUE(data->FindSkin("default"));
    ASSERT_TRUE(data->FindSkin("red"));
    struct Case {
        const char* animation;
        float duration;
    } cases[] = {{"idle", 1.0f}, {"run", 0.6f}, {"attack", 0.5f}};
    for (const Case& c : cases) {
        const Animation* a = data->FindAnimation(c.animation);
        ASSERT_NE(a, nullptr) << c.animation;
        EXPECT_FLOAT_EQ(a->duration, c.duration) << c.animation;
    }
    const Animation* attack = data->FindAnimation("attack");
    // Fatal on purpose: the lines below index the first event, which must exist.
    ASSERT_EQ(attack->events.size(), 1u);
    EXPECT_EQ(attack->events[0].name, "hit");
    EXPECT_FLOAT_EQ(attack->events[0].time, 0.25f);
    EXPECT_EQ(attack->events[0].intValue, 1); // from the declaration
}

// Every refusal names the file, the place in it and the reason, and gives no data.
TEST(SkeletonDataTest, BadFilesAreRefusedWithTheirPath) {
    // Both strings are unfinished JSON ending in a comma. A case appends its own faulty section
    // and closes the outer brace, so everything before that section is valid and only the intended
    // fault can be reported.
    const std::string bone = R"({"bones": [{"name": "root"}], )";
    const std::string slot = R"("slots": [{"name": "s", "bone": "root"}], )";
    // The expected text is a part of the message, not all of it. Indexes in paths count from 0, so
    // bones[1] is the second bone. The value 1e300 is valid JSON and fits a double but not a
    // float, hence its separate "out of range" message.
    struct Case {
        std::string json;
        const char* expected;
    } cases[] = {
        {"{", "bad.json: not valid JSON"},
        {"[]", "bad.json: expected an object"},
        {R"({"bones": []})", "bad.json: bones: a skeleton needs at least one bone"},
        {R"({"bones": [{"name": "root"}, {"name": "hip", "parent": "nope"}]})",
         "bones[1].parent: unknown bone 'nope'"},
        {R"({"bones": [{"name": "root", "x": "1"}]})", "bones[0].x: expected a number"},
        {R"({"bones": [{"name": "root", "x": 1e300}]})", "bones[0].x: number out of range"},
        {R"({"bones": [{"name": "root"}, {"name": "root"}]})", "bones[1].name: duplicate bone 'root'"},
        {bone + R"("slots": [{"name": "s", "bone": "arm"}]})", "slots[0].bone: unknown bone 'arm'"},
        {bone + R"("slots": [{"name": "s", "bone": "root", "attachment": "a"}]})",
         "slots[0].attachment: no skin has attachment 'a'"},
        {bone + slot + R"("skins": {"default": {"s": {"a": {"type": "blob"}}}}})",
         "skins.default.s.a.type: unknown attachment type 'blob'"},
        {bone + slot + R"("skins": {"default": {"s": {"a": {"type": "polygon", "vertices": [0, 0, 1]}}}}})",
         "skins.default.s.a.vertices: expected x, y pairs"},
        {bone + slot + R"("skins": {"default": {"s": {"a": {"type": "box", "width": -1, "height": 1}}}}})",
         "skins.default.s.a.width: must not be negative"},
        {bone + slot + R"("skins": {"default": {"t": {}}}})", "skins.default.t: unknown slot 't'"},
        {bone + R"("animations": {"run": {"bones": {"leg": {}}}}})",
         "animations.run.bones.leg: unknown bone 'leg'"},
        {bone + R"("animations": {"run": {"bones": {"root": {"rotate": [{"time": -1}]}}}}})",
         "animations.run.bones.root.rotate[0].time: must not be negative"},
        {bone + R"("animations": {"run": {"bones": {"root": {"rotate": [{"angle": true}]}}}}})",
         "animations.run.bones.root.rotate[0].angle: expected a number"},
        {bone + R"("animations": {"run": {"bones": {"root": {"scale": [{"curve": "bezier"}]}}}}})",
         "animations.run.bones.root.scale[0].curve: unknown curve 'bezier'"},
        {bone + slot + R"("animations": {"run": {"slots": {"s": {"attachment": [{"name": "ghost"}]}}}}})",
         "animations.run.slots.s.attachment[0].name: no skin has attachment 'ghost'"},
        {bone + slot + R"("animations": {"run": {"slots": {"s": {"color": [{"color": "12345"}]}}}}})",
         "animations.run.slots.s.color[0].color: expected a colour"},
        {bone + R"("animations": {"run": {"events": [{"time": 0.1, "name": "boom"}]}}})",
         "animations.run.events[0].name: undeclared event 'boom'"},
        {bone +
             R"("events": {"boom": {}}, "animations": {"run": {"duration": 0.5, "events": [{"time": 1, "name": "boom"}]}}})",
         "animations.run.events: an event key lies after the duration"},
    };
    // Silences the expected errors on the console. The loop uses only EXPECT checks, which do not
    // leave the function, so the line that switches the console back on is reached even when a
    // case fails.
    Log::SetConsole(false);
    for (const Case& c : cases) {
        // A new capture for each case, so the error count below starts from zero.
        LogCapture capture;
        EXPECT_EQ(SkeletonData::Parse(c.json, "bad.json"), nullptr) << c.json;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.expected))
            << c.json << "\n  got: " << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
        // One fault gives one error: no follow-up messages caused by the same bad value.
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << c.json;
    }
    Log::SetConsole(true);
}
