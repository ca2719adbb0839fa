/*
 * Follows a source on a scene object from its public fields down to its mixer voice. A test builds
 * sources, calls Play and steps the engine; in each frame the installed audio system moves
 * playback on and carries volume, distance and pause over to the mixer. Results are read back from
 * the source, from the voice it holds, or from samples mixed by hand.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/template/Templates.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

class AudioSourceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterAudioComponents();
        AudioSystem::Install();
    }
    // The source comes back without playing, so a test can still change its fields before it calls
    // Play.
    AudioSource* MakeSource(const char* name, AudioClipPtr clip, bool loop, Vec2 at = {}) {
        GameObject* go = scene().CreateObject(name);
        go->transform().SetPosition({at.x, at.y, 0});
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }
    AudioListener* MakeListener(Vec2 at = {}) {
        GameObject* go = scene().CreateObject("camera");
        // The listener sits 10 units off the plane of the sources. If depth counted, a source
        // right under it would already be 10 away and silent at a maximum distance of 10.
        go->transform().SetPosition({at.x, at.y, -10});
        return go->AddComponent<AudioListener>();
    }
    static AudioClipPtr Loop() { return AudioClip::Synthesize("music-home", ClipKind::Music); }
    static AudioClipPtr Shot() { return AudioClip::Synthesize("collect-coin", ClipKind::Effect); }
    static AudioMixer& mixer() { return AudioMixer::Get(); }
};

// Positional volume by 2D distance to the listener: full up to the minimum distance, silent from the maximum,
// linear between; the listener's depth never counts.
TEST_F(AudioSourceTest, PositionalVolumeFallsLinearlyBetweenMinAndMaxDistance) {
    // With distances 1 and 10 the falloff is (10 - d) / 9: at 3.25 it is 6.75 / 9 = 0.75, and
    // (3.3, 4.4) is 5.5 away, which gives 0.5. The blend mixes this with 1, so a blend of 0.5 at
    // 5.5 gives 0.5 + 0.5 * 0.5 = 0.75. The volume multiplies the result: 0.5 * 0.5 = 0.25.
    struct Case {
        Vec2 at;
        float blend, volume, expected;
    } cases[] = {
        {{0, 0}, 1, 1, 1},           {{1, 0}, 1, 1, 1},   {{0, 3.25f}, 1, 1, 0.75f},
        {{3.3f, 4.4f}, 1, 1, 0.5f},  {{-10, 0}, 1, 1, 0}, {{30, 0}, 1, 1, 0},
        {{5.5f, 0}, 1, 0.5f, 0.25f}, {{30, 0}, 0, 1, 1},  {{30, 0}, 0, 0.3f, 0.3f},
        {{5.5f, 0}, 0.5f, 1, 0.75f},
    };
    MakeListener({0, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at (" << c.at.x << ", " << c.at.y << ") blend " << c.blend);
        AudioSource* s = MakeSource("s", Loop(), true, c.at);
        s->spatialBlend = c.blend;
        s->volume = c.volume;
        s->minDistance = 1;
        s->maxDistance = 10;
        s->Play();
        // The volume has to be right as soon as Play returns; if it waited for the next frame, a
        // distant sound could start at full loudness.
        EXPECT_NEAR(s->effectiveVolume(), c.expected, 1e-5f) << "at the start";
        Step();
        EXPECT_NEAR(s->effectiveVolume(), c.expected, 1e-5f) << "after a frame";
        EXPECT_NEAR(mixer().Gain(s->voice()), c.expected, 1e-5f);
        Destroy(&s->gameObject());
        Step();
    }
}

TEST_F(AudioSourceTest, PositionFollowsTheObjectAndTheListener) {
    AudioListener* ears = MakeListener({0, 0});
    GameObject* monster = scene().CreateObject("monster");
    AudioSource* s = MakeSource("walk", Loop(), true);
    // Only the parent is moved later, so the volume has to come from the source's world position
    // and not from its local one.
    s->gameObject().SetParent(monster);
    s->spatialBlend = 1;
    s->maxDistance = 10;
    s->Play();
    Step();
    EXPECT_NEAR(s->effectiveVolume(), 1, 1e-5f);
    monster->transform().SetPosition({5.5f, 0, 0});
    Step();
    // The minimum distance is left at its default; the expected 0.5 at distance 5.5 fits a minimum
    // of 1, as (10 - 5.5) / 9 = 0.5.
    EXPECT_NEAR(s->effectiveVolume(), 0.5f, 1e-5f);
    // The monster is still at (5.5, 0), so the listener is now exactly the maximum distance of 10
    // away.
    ears->transform().SetPosition({5.5f, 10, 0});
    Step();
    EXPECT_NEAR(s->effectiveVolume(), 0, 1e-5f);
    // Without a listener nobody hears positional sounds.
    Destroy(&ears->gameObject());
    monster->transform().SetPosition({0, 0, 0});
    Step();
    Step();
    EXPECT_EQ(s->effectiveVolume(), 0);
    // Being inaudible is not an end: the source still counts as playing.
    EXPECT_TRUE(s->isPlaying());
}

// A fade writes the music's volume every frame; each write is what the next mixed samples carry.
TEST_F(AudioSourceTest, MusicVolumeWrittenEveryFrameReachesTheMix) {
    AudioClipPtr clip = Loop();
    AudioSource* music = MakeSource("music", clip, true);
    music->channel = AudioChannel::Music;
    music->Play();
    ASSERT_TRUE(mixer().MusicActive());
    std::vector<float> out(256 * AudioMixer::CHANNELS);
    for (int frame = 0; frame <= 10; ++frame) {
        float v = 1.f - 0.1f * float(frame);
        music->volume = v;
        Step();
        EXPECT_FLOAT_EQ(mixer().Gain(music->voice()), v) << frame;
        // Read after Step, which moves the voice on, and before Mix, so it is the clip frame of
        // the first mixed sample.
        size_t pos = mixer().Position(music->voice());
        mixer().Mix(out.data(), 256);
        // The first GAIN_RAMP_FRAMES still glide from the previous frame's volume, so the
        // comparison starts behind them.
        for (size_t i = AudioMixer::GAIN_RAMP_FRAMES; i < 256; ++i)
            ASSERT_NEAR(out[i * 2], clip->samples()[(pos + i) % clip->frames()] * v, 1e-6f)
                << "frame " << frame << " sample " << i;
    }
    EXPECT_EQ(mixer().ActiveEffectVoices(), 0) << "music does not use an effect voice";
}

TEST_F(AudioSourceTest, DestroyingOrDeactivatingTheObjectStopsTheSoundAtOnce) {
    AudioSource* a = MakeSource("a", Loop(), true);
    AudioSource* b = MakeSource("b", Loop(), true);
    a->Play();
    b->Play();
    // The ids are copied now because a source must not be touched once its object is destroyed.
    VoiceId va = a->voice(), vb = b->voice();
    Step();
    ASSERT_EQ(mixer().ActiveEffectVoices(), 2);

    // Destroy does its work in the coming Step, while deactivation acts inside the call. That is
    // why vb is checked before the Step and va only after it.
    Destroy(&a->gameObject());
    b->gameObject().SetActive(false);
    EXPECT_FALSE(mixer().IsActive(vb)) << "deactivation stops it before the frame ends";
    Step();
    EXPECT_FALSE(mixer().IsActive(va));
    EXPECT_EQ(mixer().ActiveEffectVoices(), 0);
    std::vector<float> out(512 * AudioMixer::CHANNELS, 1.f);
    mixer().Mix(out.data(), 512);
    for (float s : out)
        ASSERT_EQ(s, 0.f);
}

TEST_F(AudioSourceTest, IsPlayingUntilTheClipEndsOrIsStoppedOrPaused) {
    AudioClipPtr shot = Shot();
    AudioSource* s = MakeSource("shot", shot, false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // Nothing was stepped between Play and Pause, so the place to hold is the clip's very start.
    Step(30);
    EXPECT_EQ(s->time(), 0.f) << "a paused sound holds its place";
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());

    // Playback runs on real time: a paused game clock neither stops nor slows it.
    auto pause = TimeScale::Pause(PauseReason::PausePanel);
    // Rounded up and one frame more, to lie surely past the end. For 0.33 s this is 20 + 1 = 21:
    // after 19 frames 0.317 s have played and the sound still runs, after 21 it is over.
    int frames = int(std::ceil(shot->Length() * 60.f)) + 1;
    Step(frames - 2);
    EXPECT_TRUE(s->isPlaying());
    Step(2);
    EXPECT_FALSE(s->isPlaying()) << "finished";

    AudioSource* loop = MakeSource("loop", shot, true);
    loop->Play();
    Step(frames * 3);
    EXPECT_TRUE(loop->isPlaying()) << "a loop never finishes";
    loop->Stop();
    EXPECT_FALSE(loop->isPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseHoldsAllButTheSourcesThatIgnoreIt) {
    AudioSource* held = MakeSource("held", Loop(), true);
    AudioSource* free = MakeSource("free", Loop(), true);
    free->ignoreListenerPause = true;
    held->Play();
    free->Play();
    AudioListener::SetPause(true);
    Step(); // the frame's state reaches the mixer after its own advance
    float heldAt = held->time(), freeAt = free->time();
    Step(6);
    EXPECT_EQ(held->time(), heldAt);
    // Six frames at 60 a second are 0.1 s.
    EXPECT_NEAR(free->time(), freeAt + 0.1f, 1e-3f);
    // Unlike the source's own Pause, which makes isPlaying false, a listener pause leaves it true.
    // Code that waits for a sound to end therefore does not take the pause for the end.
    EXPECT_TRUE(held->isPlaying()) << "held by the listener, not ended";

    AudioSource* late = MakeSource("late", Loop(), true);
    late->Play();
    Step(3);
    EXPECT_EQ(late->time(), 0.f) << "started during the pause: held from its first sample";

    AudioListener::SetPause(false);
    // Two frames are needed: the first brings the end of the pause to the mixer, the second moves
    // the voices on.
    Step(2);
    EXPECT_GT(held->time(), heldAt);
    EXPECT_GT(late->time(), 0.f);
}

TEST_F(AudioSourceTest, NoClipIsAQuietNoOp) {
    LogCapture log;
    AudioSource* s = MakeSource("silent", nullptr, false);
    s->Play();
    s->Pause();
    s->UnPause();
    Step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->voice().IsSet());
    EXPECT_EQ(mixer().ActiveEffectVoices(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warn) + log.Count(LogLevel::Error), 0u);
}

// Data names the clip by its table name; a copy plays the same clip; a name outside the table is no clip.
TEST_F(AudioSourceTest, TemplatesCarryTheClipByName) {
    // Registered here so that the lookup does not depend on the shipped table. The name in the
    // second component is left unregistered on purpose.
    AudioClip::Register("door-open");
    const char* text = R"({"name": "door", "components": [{"type": "AudioSource", "fields": {
        "clip": {"asset": "door-open"}, "loop": true, "volume": 0.5, "spatialBlend": 1, "maxDistance": 15,
        "playOnAwake": true}}, {"type": "AudioSource", "fields": {"clip": {"asset": "not-listed"}}}]})";
    GameObject* tpl = Templates::FromText(text, "door.json");
    ASSERT_TRUE(tpl);
    // The checks look at the copy, so the clip has to survive both the reading of the text and the
    // copying of the template.
    GameObject* door = Instantiate(*tpl);
    auto sources = door->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    ASSERT_TRUE(sources[0]->clip);
    EXPECT_EQ(sources[0]->clip->name(), "door-open");
    EXPECT_TRUE(sources[0]->loop);
    EXPECT_FLOAT_EQ(sources[0]->maxDistance, 15);
    EXPECT_TRUE(sources[0]->isPlaying()) << "plays on activation";
    EXPECT_FALSE(sources[1]->clip);
}

} // namespace
