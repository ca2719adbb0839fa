/*
 * Checks that numbered placeholders are filled from the arguments and that a capture sees the
 * messages which were logged.
 */
#include "platform/log/Log.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(LogTest, PositionalFormatting) {
    struct Case {
        const char* format;
        std::string expected;
    } cases[] = {
        {"{0} - {1}", "a - 2"},
        {"{1}{0}{1}", "2a2"},
        {"no args {5}", "no args {5}"},
        {"{x} {0}", "{x} a"},
    };
    for (auto& c : cases) EXPECT_EQ(Format(c.format, "a", 2), c.expected) << c.format;
}

TEST(LogTest, CaptureAndOnce) {
    LogCapture capture;
    Log::SetConsole(false);
    Log::Error("asset", "missing {0}", "level-1-0");
    // Both calls share the key "k", so the second text is dropped although it differs.
    Log::Once("k", LogLevel::Warn, "t", "first");
    Log::Once("k", LogLevel::Warn, "t", "second");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "missing level-1-0"));
    EXPECT_TRUE(capture.Contains("first"));
    EXPECT_FALSE(capture.Contains("second"));
    Log::SetConsole(true);
}
