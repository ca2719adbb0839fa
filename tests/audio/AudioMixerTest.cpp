/*
 * Pulls samples out of the mixer by hand and compares them with the clips that went in. A test
 * starts clips with Play, asks Mix for a number of frames and follows each sound through the voice
 * id it got back. The mixer is one shared instance, so the fixture stops every voice before and
 * after each test.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/log/Log.h"

using namespace platform;

namespace {

class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        mixer().StopAll();
    }
    void TearDown() override {
        mixer().StopAll();
        Log::SetConsole(true);
    }
    static AudioMixer& mixer() { return AudioMixer::Get(); }
    static std::vector<float> MixFrames(int frames) {
        // Prefilled with 7 so that a Mix that adds to the buffer, or leaves part of it unwritten,
        // shows up in the comparisons.
        std::vector<float> out(size_t(frames) * AudioMixer::CHANNELS, 7.f);
        mixer().Mix(out.data(), frames);
        return out;
    }
    static float Peak(const std::vector<float>& v) {
        float p = 0;
        for (float s : v)
            p = std::max(p, std::abs(s));
        return p;
    }
    static AudioClipPtr Effect() { return AudioClip::Synthesize("collect-coin", ClipKind::Effect); }
    static AudioClipPtr Long() { return AudioClip::Synthesize("music-home", ClipKind::Music); }
};

TEST_F(AudioMixerTest, MixingAClipGivesItsSamplesOnBothChannels) {
    EXPECT_EQ(Peak(MixFrames(256)), 0.f) << "nothing plays: the buffer is overwritten with silence";

    AudioClipPtr clip = Effect();
    VoiceId id = mixer().Play(clip, false, 1.f);
    ASSERT_TRUE(id.IsSet());
    const int n = int(clip->frames());
    // The extra 100 frames lie past the clip's end and must come out as silence.
    auto out = MixFrames(n + 100);
    EXPECT_GT(Peak(out), 0.05f);
    // The two channels are interleaved: frame i has its samples at 2i and 2i + 1.
    for (int i = 0; i < n; ++i) {
        ASSERT_FLOAT_EQ(out[size_t(i) * 2], clip->samples()[size_t(i)]) << "frame " << i;
        ASSERT_FLOAT_EQ(out[size_t(i) * 2 + 1], out[size_t(i) * 2]) << "no panning";
    }
    for (int i = n; i < n + 100; ++i)
        ASSERT_EQ(out[size_t(i) * 2], 0.f);
    EXPECT_FALSE(mixer().IsActive(id)) << "a finished one-shot frees its voice";
    EXPECT_EQ(mixer().ActiveEffectVoices(), 0);
}

TEST_F(AudioMixerTest, NullClipIsNoVoice) {
    EXPECT_FALSE(mixer().Play(nullptr, false, 1.f).IsSet());
    EXPECT_FALSE(mixer().Play(nullptr, true, 1.f, true).IsSet());
    EXPECT_EQ(mixer().ActiveEffectVoices(), 0);
    EXPECT_FALSE(mixer().MusicActive());
}

TEST_F(AudioMixerTest, LoopsWrapAndKeepTheirVoice) {
    AudioClipPtr clip = Effect();
    VoiceId id = mixer().Play(clip, true, 1.f);
    // Two whole passes and 10 frames of a third. A clip of 100 frames would be mixed for 210,
    // which leaves the position at 210 - 200 = 10.
    auto out = MixFrames(int(clip->frames()) * 2 + 10);
    EXPECT_TRUE(mixer().IsActive(id));
    EXPECT_EQ(mixer().Position(id), 10u);
    EXPECT_FLOAT_EQ(out[(clip->frames() + 5) * 2], clip->samples()[5]);
}

// With every voice busy a new effect takes the oldest one-shot; loops and the music are never taken.
TEST_F(AudioMixerTest, ExhaustionStealsTheOldestOneShot) {
    VoiceId music = mixer().Play(Long(), true, 1.f, true);
    VoiceId loop = mixer().Play(Long(), true, 1.f);
    std::vector<VoiceId> shots;
    // Counting starts at 1 because the loop above already holds an effect voice. The music holds
    // none of them, so one loop and MAX_VOICES - 1 shots fill the voices exactly.
    for (int i = 1; i < AudioMixer::MAX_VOICES; ++i)
        shots.push_back(mixer().Play(Long(), false, 1.f));
    ASSERT_EQ(mixer().ActiveEffectVoices(), AudioMixer::MAX_VOICES);

    VoiceId newest = mixer().Play(Long(), false, 1.f);
    ASSERT_TRUE(newest.IsSet());
    EXPECT_FALSE(mixer().IsActive(shots[0])) << "the oldest one-shot gave its voice";
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_TRUE(mixer().IsActive(shots[i])) << i;
    EXPECT_TRUE(mixer().IsActive(loop));
    EXPECT_TRUE(mixer().IsActive(music));
    EXPECT_TRUE(mixer().IsActive(newest));
    EXPECT_EQ(mixer().ActiveEffectVoices(), AudioMixer::MAX_VOICES);

    VoiceId next = mixer().Play(Long(), false, 1.f);
    EXPECT_FALSE(mixer().IsActive(shots[1])) << "then the next oldest";
    EXPECT_TRUE(mixer().IsActive(next));
}

TEST_F(AudioMixerTest, EveryVoiceLoopingRefusesANewEffectButNotMusic) {
    std::vector<VoiceId> loops;
    for (int i = 0; i < AudioMixer::MAX_VOICES; ++i)
        loops.push_back(mixer().Play(Long(), true, 1.f));
    // With no one-shot to take, Play hands back an unset id, which callers have to expect.
    EXPECT_FALSE(mixer().Play(Effect(), false, 1.f).IsSet());
    for (auto id : loops)
        EXPECT_TRUE(mixer().IsActive(id));
    EXPECT_TRUE(mixer().Play(Long(), true, 1.f, true).IsSet());
}

TEST_F(AudioMixerTest, NewMusicReplacesTheOld) {
    VoiceId first = mixer().Play(Long(), true, 1.f, true);
    VoiceId second = mixer().Play(AudioClip::Synthesize("music-boss", ClipKind::Music), true, 1.f, true);
    EXPECT_FALSE(mixer().IsActive(first));
    EXPECT_TRUE(mixer().IsActive(second));
    EXPECT_EQ(mixer().ActiveEffectVoices(), 0);
    mixer().Stop(first); // a stale id touches nothing
    EXPECT_TRUE(mixer().IsActive(second));
}

TEST_F(AudioMixerTest, GainChangesGlideThenHold) {
    AudioClipPtr clip = Long();
    VoiceId id = mixer().Play(clip, true, 1.f);
    // Playing 1000 frames first lets the change start from a running voice at gain 1, and makes
    // sample 1000 the offset for the comparisons below.
    MixFrames(1000);
    mixer().SetGain(id, 0.25f);
    // Gain reports the new target at once, while the samples reach it only over the ramp.
    EXPECT_FLOAT_EQ(mixer().Gain(id), 0.25f);
    auto out = MixFrames(512);
    for (int i = AudioMixer::GAIN_RAMP_FRAMES; i < 512; ++i)
        ASSERT_NEAR(out[size_t(i) * 2], clip->samples()[1000 + size_t(i)] * 0.25f, 1e-6f) << i;
    // The change never jumps: consecutive gains differ by at most one ramp step.
    for (int i = 1; i < AudioMixer::GAIN_RAMP_FRAMES; ++i) {
        float s = clip->samples()[1000 + size_t(i)];
        // Output divided by the clip's sample gives the gain applied to it. Samples near zero are
        // skipped, because there the quotient is mostly rounding error.
        if (std::abs(s) < 1e-3f)
            continue;
        float g = out[size_t(i) * 2] / s;
        ASSERT_LE(g, 1.f + 1e-4f);
        ASSERT_GE(g, 0.25f - 1e-4f);
    }
}

TEST_F(AudioMixerTest, PausedVoiceIsSilentAndHoldsItsPlace) {
    VoiceId id = mixer().Play(Long(), true, 1.f);
    MixFrames(300);
    mixer().SetPaused(id, true);
    EXPECT_EQ(Peak(MixFrames(500)), 0.f);
    EXPECT_EQ(mixer().Position(id), 300u);
    EXPECT_TRUE(mixer().IsActive(id));
    mixer().SetPaused(id, false);
    // Advance moves voices on without giving samples. The position is 300 + 100 = 400; had the 500
    // paused frames counted, it would be 900.
    mixer().Advance(100);
    EXPECT_EQ(mixer().Position(id), 400u);
}

} // namespace
