/*
 * Checks that command-line arguments become a filled options object, or no object and an error
 * text. One long argument list covers the accepted options, and a table of short ones covers the
 * refusals.
 */
#include "platform/app/RunnerOptions.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(RunnerOptionsTest, ParsesTheStableOptions) {
    // A --screenshot-at belongs to the --screenshot before it. Two of them after shot.png give
    // shot-10.png and shot-60.png, while end.png has none, keeps its name and gets frame -1. The
    // first element is the program name, not an option.
    const char* argv[] = {"emberfall", "--headless", "--frames", "120", "--fps", "30", "--seed", "7",
                          "--data-dir", "/tmp/d", "--screenshot", "shot.png", "--screenshot-at", "10",
                          "--screenshot-at", "60", "--screenshot", "end.png", "--input", "in.txt",
                          "--state-out", "s.json", "--trace", "t.jsonl", "--level", "1/3",
                          "--record", "rec.txt"};
    std::string error;
    auto o = RunnerOptions::Parse(int(std::size(argv)), argv, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->fps, 30);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->dataDir, "/tmp/d");
    ASSERT_EQ(o->screenshots.size(), 3u);
    EXPECT_EQ(o->screenshots[0].file, "shot-10.png");
    EXPECT_EQ(o->screenshots[1].file, "shot-60.png");
    EXPECT_EQ(o->screenshots[1].frame, 60);
    EXPECT_EQ(o->screenshots[2].file, "end.png");
    EXPECT_EQ(o->screenshots[2].frame, -1);
    EXPECT_EQ(o->level, "1/3");
    EXPECT_EQ(o->recordFile, "rec.txt");
}

TEST(RunnerOptionsTest, RejectsBadOptionsWithAMessage) {
    // The fragment is the part of the message that tells the user which option failed and why. The
    // sizes include 7681 and 32, which lie just outside and well below the accepted range.
    struct Case {
        std::vector<const char*> args;
        const char* fragment;
    } cases[] = {
        {{"emberfall", "--frames"}, "--frames needs a value"},
        {{"emberfall", "--record", ""}, "--record needs a file"},
        {{"emberfall", "--frames", "ten"}, "--frames needs a whole number"},
        {{"emberfall", "--fps", "0"}, "--fps needs"},
        {{"emberfall", "--screenshot-at", "3"}, "needs a --screenshot before it"},
        {{"emberfall", "--level", ""}, "WORLD/LEVEL or a level name"},
        {{"emberfall", "--bogus"}, "unknown option --bogus"},
        {{"emberfall", "--size", "100000x100000"}, "--size needs WxH from 64x64 to 7680x4320"},
        {{"emberfall", "--size", "7681x720"}, "--size needs"},
        {{"emberfall", "--size", "32x32"}, "--size needs"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(RunnerOptions::Parse(int(c.args.size()), c.args.data(), error)) << c.fragment;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}
