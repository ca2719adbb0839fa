// The continuous shake: one impulse each time the last has run through its attack and sustain, for the
// given game time, and none once switched off.
#include "core/ContinuousImpulse.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/ImpulseListener.h"
#include "platform/camera/ImpulseManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

class ContinuousImpulseTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Takes the place of the camera's impulses and records the game time of each emission. The
        // position must be that of the quake object, which shows that the component passes on its
        // own transform.
        ContinuousImpulse::SetEmitter([this](const ImpulseDefinition& d, Vec3 position, Vec3 velocity) {
            times.push_back(Time::time());
            EXPECT_EQ(position, (Vec3{4, 2, 0}));
            EXPECT_EQ(velocity, (Vec3{0.1f, 0.1f, 0}));
            EXPECT_FLOAT_EQ(d.duration, 3);
        });
        GameObject* g = CreateObject("quake");
        g->transform().SetPosition({4, 2, 0});
        shake = g->AddComponent<ContinuousImpulse>();
        // Attack plus sustain, 0.1 + 0.2 = 0.3 s, is the interval between impulses; the decay does
        // not count towards it.
        shake->m_impulseDefinition.attackTime = 0.1f;
        shake->m_impulseDefinition.sustainTime = 0.2f;
        Step(30); // game time well past the first envelope
    }
    ContinuousImpulse* shake = nullptr;
    std::vector<double> times;
};

TEST_F(ContinuousImpulseTest, ImpulsesFollowEachOtherForTheDuration) {
    const double start = Time::time();
    shake->Active(true, 3);
    // 240 frames are 4 s, so the 3 s run out well before the end and any late impulse would be
    // recorded.
    Step(240);
    ASSERT_GE(times.size(), 9u);
    EXPECT_LT(times.front() - start, 0.02) << "the first impulse at the first frame";
    for (size_t i = 1; i < times.size(); ++i) {
        // An impulse can only start on a frame, so each gap is 0.3 s plus at most one frame. Gaps
        // of up to 0.317 s still leave room for at least 9 impulses in 3 s.
        EXPECT_GT(times[i] - times[i - 1], 0.3);
        EXPECT_LT(times[i] - times[i - 1], 0.3 + 1.0 / 60 + 1e-6);
    }
    EXPECT_LT(times.back() - start, 3.0);
    EXPECT_FALSE(shake->m_active) << "off after its time";
}

TEST_F(ContinuousImpulseTest, SwitchingOffStopsAtOnce) {
    shake->Active(true, 3);
    Step(60);
    const size_t emitted = times.size();
    // One second holds impulses at about 0, 0.3, 0.6 and 0.9 s; 3 leaves room for frame rounding.
    EXPECT_GE(emitted, 3u);
    shake->Active(false, 0);
    Step(240);
    EXPECT_EQ(times.size(), emitted);
}

TEST_F(ContinuousImpulseTest, TheCameraShakesAndSettlesOnRealTimeWhileTheGameIsPaused) {
    ContinuousImpulse::SetEmitter({}); // the camera module's impulses
    CameraSystem::Install();
    GameObject* main = CreateObject("main");
    main->AddComponent<Camera>();
    main->AddComponent<CameraBrain>();
    main->AddComponent<ImpulseListener>();
    GameObject* vcam = CreateObject("vcam");
    vcam->transform().SetPosition({1, 2, -10});
    vcam->AddComponent<VirtualCamera>();
    // The distance of the main camera from the virtual camera's resting place, which is zero
    // without a shake.
    auto offset = [main] { return (main->transform().position() - Vec3{1, 2, -10}).xy().Magnitude(); };

    shake->Active(true, 3);
    float peak = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        peak = std::max(peak, offset());
    }
    EXPECT_GT(peak, 0.02f) << "the camera shook";
    // A new impulse every 0.3 s, each lasting 0.9 s, keeps about three alive at once.
    EXPECT_GE(ImpulseManager::ActiveCount(), 3u) << "impulses overlap through their decays";

    auto pause = TimeScale::Pause(PauseReason::PausePanel);
    const double frozen = Time::time();
    const size_t live = ImpulseManager::ActiveCount();
    Step(6);
    // The count may fall as old impulses run out in real time, but it must not rise.
    EXPECT_LE(ImpulseManager::ActiveCount(), live) << "no new impulse while game time stands still";
    Step(60); // one second of real time: longer than an impulse (0.9 s)
    EXPECT_EQ(ImpulseManager::ActiveCount(), 0u);
    EXPECT_EQ(offset(), 0.f) << "the camera is back exactly";
    EXPECT_EQ(Time::time(), frozen);
    // Only about 1 of the 3 s of game time has been used, so the shake would go on after the
    // pause.
    EXPECT_TRUE(shake->m_active) << "its game-time timer waits for the game";
}
