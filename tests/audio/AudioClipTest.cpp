#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

TEST_F(AudioClipTableTest, OnlyListedNamesResolve) {
    AudioClip::Register("jump");
    AudioClip::Register("music-home", ClipKind::Music);
    ASSERT_TRUE(AudioClip::Find("jump"));
    EXPECT_EQ(AudioClip::Find("jump")->kind(), ClipKind::Effect);
    EXPECT_EQ(AudioClip::Find(AssetRef{"music-home"})->kind(), ClipKind::Music);
    EXPECT_FALSE(AudioClip::Find("not-listed"));
    EXPECT_FALSE(AudioClip::Find(""));
    // The table belongs to one run of the game; a reset forgets it.
    Engine::ResetForTests();
    EXPECT_FALSE(AudioClip::Find("jump"));
}
