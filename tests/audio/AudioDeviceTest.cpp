/*
 * Drives the sound output through the SDL driver named in the environment, once with a driver that
 * opens and once with one that cannot. The environment belongs to the whole process, so the
 * fixture keeps the variable's old value before each test and puts it back afterwards.
 */
#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

class AudioDeviceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (const char* d = std::getenv("SDL_AUDIODRIVER"))
            m_driver = d;
        RegisterAudioComponents();
        AudioSystem::Install();
    }
    void TearDown() override {
        AudioDevice::Close();
        if (m_driver)
            setenv("SDL_AUDIODRIVER", m_driver->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        EngineFixture::TearDown();
    }
    // Empty when the variable was not set, so that teardown removes it again instead of leaving a
    // value behind.
    std::optional<std::string> m_driver;
};

TEST_F(AudioDeviceTest, OpensAndClosesOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(AudioDevice::Open());
    EXPECT_TRUE(AudioDevice::IsOpen());
    EXPECT_TRUE(AudioDevice::Open()) << "opening again is a no-op";
    AudioDevice::Close();
    EXPECT_FALSE(AudioDevice::IsOpen());
    AudioDevice::Close();
}

// Without sound the game runs on: one line says so, and sounds still start and end on the frame clock.
TEST_F(AudioDeviceTest, AnUnavailableDeviceRunsSilentlyAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_FALSE(AudioDevice::Open());
    EXPECT_FALSE(AudioDevice::Open());
    EXPECT_FALSE(AudioDevice::IsOpen());
    EXPECT_EQ(log.Count(LogLevel::Warn), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "No sound"));

    auto* s = scene().CreateObject("shot")->AddComponent<AudioSource>();
    s->clip = AudioClip::Synthesize("jump", ClipKind::Effect);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Length times 60 is the clip's duration in frames, cut to a whole number; two more frames
    // carry it past the end. A clip of 0.33 s gives 19 + 2 = 21 frames.
    Step(int(s->clip->Length() * 60.f) + 2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

} // namespace
