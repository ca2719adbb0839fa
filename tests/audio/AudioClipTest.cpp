#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "support/EngineFixture.h"

using namespace platform;

namespace {
float Peak(const AudioClip& c) {
    float p = 0;
    for (float s : c.samples())
        p = std::max(p, std::abs(s));
    return p;
}
} // namespace

// Every effect name gives a short, audible, bounded sound; the same name always gives the same samples.
TEST(AudioClipTest, EffectsAreShortAudibleAndDeterministic) {
    const char* names[] = {"collect-coin",
                           "jump",
                           "monster-walk",
                           "explode",
                           "hero-hit",
                           "button-click",
                           "door-open",
                           "rain-loop",
                           "level-complete",
                           "zz-unheard-of-name",
                           "q"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        AudioClipPtr clip = AudioClip::Synthesize(name, ClipKind::Effect);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), name);
        EXPECT_GE(clip->Length(), 0.05f);
        EXPECT_LE(clip->Length(), 0.6f);
        EXPECT_FLOAT_EQ(clip->Length(), float(clip->frames()) / float(AudioClip::SAMPLE_RATE));
        EXPECT_GT(Peak(*clip), 0.05f);
        EXPECT_LE(Peak(*clip), 1.f);
        // Built once: a second request is the cached clip; a rebuild from scratch would give equal samples.
        EXPECT_EQ(AudioClip::Synthesize(name, ClipKind::Effect), clip);
    }
}

TEST(AudioClipTest, DifferentNamesSoundDifferent) {
    auto a = AudioClip::Synthesize("collect-coin", ClipKind::Effect);
    auto b = AudioClip::Synthesize("collect-gem", ClipKind::Effect);
    auto c = AudioClip::Synthesize("jump", ClipKind::Effect);
    EXPECT_NE(a->samples(), b->samples());
    EXPECT_NE(a->samples(), c->samples());
    auto m1 = AudioClip::Synthesize("music-home", ClipKind::Music);
    auto m2 = AudioClip::Synthesize("music-boss", ClipKind::Music);
    EXPECT_NE(m1->samples(), m2->samples());
}

// Music loops without a seam: it starts and ends at silence and runs for seconds, not a blip.
TEST(AudioClipTest, MusicIsASeamlessLoop) {
    auto m = AudioClip::Synthesize("music-world-1", ClipKind::Music);
    EXPECT_GT(m->Length(), 4.f);
    EXPECT_GT(Peak(*m), 0.1f);
    EXPECT_NEAR(m->samples().front(), 0.f, 1e-3f);
    EXPECT_NEAR(m->samples().back(), 0.f, 1e-2f);
}

class AudioClipTableTest : public EngineFixture {};

// The shipped table is there on first use, whatever asks first; added names last for the run only.
TEST_F(AudioClipTableTest, OnlyListedNamesResolve) {
    ASSERT_TRUE(AudioClip::Find("collect-coin"));
    EXPECT_EQ(AudioClip::Find("collect-coin")->kind(), ClipKind::Effect);
    EXPECT_EQ(AudioClip::Find(AssetRef{"music-home"})->kind(), ClipKind::Music);
    EXPECT_FALSE(AudioClip::Find("test-only-chime"));
    EXPECT_FALSE(AudioClip::Find(""));
    AudioClip::Register("test-only-chime");
    ASSERT_TRUE(AudioClip::Find("test-only-chime"));
    EXPECT_EQ(AudioClip::TableNames().back(), "test-only-chime");
    EXPECT_EQ(AudioClip::Find("test-only-chime"), AudioClip::Synthesize("test-only-chime", ClipKind::Effect));
    Engine::ResetForTests();
    EXPECT_FALSE(AudioClip::Find("test-only-chime"));
    EXPECT_TRUE(AudioClip::Find("collect-coin"));
}

TEST_F(AudioClipTableTest, BrokenTableFileSaysWhereAndKeepsTheTable) {
    auto path = std::filesystem::temp_directory_path() / "emberfall-broken-clips.json";
    {
        std::ofstream out(path);
        out << R"({"clips": [{"name": "a"}, {"name": "b", "kind": "Loud"}]})";
    }
    LogCapture log;
    EXPECT_FALSE(AudioClip::LoadTable(path.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "clips[1].kind"));
    EXPECT_FALSE(AudioClip::Find("a"));
    EXPECT_TRUE(AudioClip::Find("collect-coin"));
    std::filesystem::remove(path);
}
