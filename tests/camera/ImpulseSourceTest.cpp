/*
 * Follows camera shake from an ImpulseSource through ImpulseManager and the ImpulseListener to the
 * main camera's position. The manager adds up the live impulses for a given unscaled time, and the
 * listener scales the sum by its gain. Some tests step frames and read the camera through Shake,
 * while others sample the manager or a bare ImpulseDefinition directly, which needs no frames.
 */
#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/ImpulseListener.h"
#include "platform/camera/ImpulseManager.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
class ImpulseSourceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterCameraComponents();
        CameraSystem::Install();
        GameObject* main = CreateObject("main");
        camera = main->AddComponent<Camera>();
        main->AddComponent<CameraBrain>();
        main->AddComponent<ImpulseListener>();
        GameObject* v = CreateObject("vcam");
        v->transform().SetPosition({5, 5, -10});
        v->AddComponent<VirtualCamera>();
        source = CreateObject("boss")->AddComponent<ImpulseSource>();
    }
    // The virtual camera rests at (5, 5, -10), so whatever is left after subtracting that is the
    // shake.
    Vec2 Shake() const { return (camera->transform().position() - Vec3{5, 5, -10}).xy(); }
    Camera* camera = nullptr;
    ImpulseSource* source = nullptr;
};
} // namespace

TEST_F(ImpulseSourceTest, AShakeDecaysAndEndsOnRealTimeWhileTheGameIsPaused) {
    source->shape = ImpulseShape::Explosion;
    source->impulseDuration = 0.5f;
    source->defaultVelocity = {0.4f, 0.3f, 0};
    // This one unpaused frame is the 1/60 s of game time that the check after the shake expects to
    // find unchanged.
    Step();
    auto pause = TimeScale::Pause(PauseReason::PausePanel);
    source->GenerateImpulse(2); // velocity (0.8, 0.6): strength 1
    float early = 0, late = 0;
    // 29 frames are 0.483 s, just short of the 0.5 s duration; the extra step after the loop
    // reaches the end.
    for (int frame = 1; frame <= 29; ++frame) {
        Step(1, 1.f / 60);
        Vec2 s = Shake();
        // The cross product with the direction (0.8, 0.6) is zero only for a parallel offset: 0.8
        // * 0.6 - 0.6 * 0.8 = 0.
        EXPECT_NEAR(s.x * 0.6f - s.y * 0.8f, 0, 1e-4f) << "moves along the velocity only";
        EXPECT_LE(s.Magnitude(), 1.0001f);
        // A reference to one of the two peaks: the first 8 frames (0.133 s) raise early, the rest
        // raise late.
        float& peak = frame <= 8 ? early : late;
        peak = std::max(peak, s.Magnitude());
    }
    EXPECT_GT(early, 0.3f) << "it plays at time scale 0";
    EXPECT_LT(late, early / 3) << "and decays";
    EXPECT_EQ(ImpulseManager::ActiveCount(), 1u);
    Step(1, 1.f / 60); // 0.5 s of real time since the impulse
    EXPECT_EQ(ImpulseManager::ActiveCount(), 0u);
    EXPECT_EQ(Shake(), (Vec2{})) << "the camera is back exactly";
    EXPECT_EQ(Time::time(), 1.f / 60) << "no game time passed";

    source->GenerateImpulseWithVelocity({0, 3, 0});
    Step(1, 1.f / 60);
    EXPECT_EQ(ImpulseManager::ActiveCount(), 1u);
    // The impulse is cut off one frame into its life, and the next step must already show the
    // camera at rest.
    ImpulseManager::ClearAll();
    Step();
    EXPECT_EQ(Shake(), (Vec2{}));
}

TEST_F(ImpulseSourceTest, ShapesStartAndEndAtRestWithinTheirStrength) {
    struct Case {
        ImpulseShape shape;
        float duration, attack, sustain, decay;
        float totalDuration;
    } cases[] = {
        {ImpulseShape::Explosion, 0.2f, 0, 0, 0, 0.2f},
        {ImpulseShape::Rumble, 0.1f, 0, 0, 0, 0.1f},
        {ImpulseShape::Rumble, 2.f, 0, 0, 0, 2.f},
        {ImpulseShape::Recoil, 0.3f, 0, 0, 0, 0.3f},
        {ImpulseShape::Bump, 0.3f, 0, 0, 0, 0.3f},
        {ImpulseShape::Custom, 9.f, 0.1f, 0.2f, 0.1f, 0.4f},
        {ImpulseShape::Rumble, 9.f, 0.1f, 0.2f, 0.3f, 0.6f},
    };
    // With all three envelope times at 0 the length is the duration. Otherwise it is their sum and
    // the duration is ignored: 0.1 + 0.2 + 0.1 = 0.4 despite a duration of 9.
    for (const Case& c : cases) {
        ImpulseDefinition d;
        d.shape = c.shape;
        d.duration = c.duration;
        d.attackTime = c.attack;
        d.sustainTime = c.sustain;
        d.decayTime = c.decay;
        EXPECT_FLOAT_EQ(d.TotalDuration(), c.totalDuration);
        EXPECT_NEAR(d.Sample(0, 7).Magnitude(), 0, 1e-3f) << int(c.shape);
        // The end must be exactly zero, not just near it, so that the camera returns to its place
        // without a remainder.
        EXPECT_EQ(d.Sample(c.totalDuration, 7), (Vec2{})) << int(c.shape);
        float peak = 0;
        for (int i = 0; i < 200; ++i)
            peak = std::max(peak, d.Sample(c.totalDuration * float(i) / 200, 7).Magnitude());
        EXPECT_GT(peak, 0.3f) << int(c.shape);
        EXPECT_LE(peak, 1.2f) << int(c.shape);
    }

    // Custom: the envelope ramps up over the attack, holds, and ramps down over the decay.
    ImpulseDefinition custom;
    custom.shape = ImpulseShape::Custom;
    custom.attackTime = 0.1f;
    custom.sustainTime = 0.2f;
    custom.decayTime = 0.1f;
    // The curve falls from 1 to 0.5 over 0.4 s. At 0.05 s it gives 0.9375 with the attack half
    // done, at 0.2 s 0.75 at full envelope, and at 0.35 s 0.5625 with the decay half done.
    custom.customCurve = {{0, 1}, {0.4f, 0.5f}};
    EXPECT_NEAR(custom.Sample(0.05f, 0).x, 0.5f * 0.9375f, 1e-4f);
    EXPECT_NEAR(custom.Sample(0.2f, 0).x, 0.75f, 1e-4f);
    EXPECT_NEAR(custom.Sample(0.35f, 0).x, 0.5f * 0.5625f, 1e-4f);
}

TEST_F(ImpulseSourceTest, StrengthIsVelocityTimesGainsAndImpulsesAdd) {
    source->shape = ImpulseShape::Bump;
    source->impulseDuration = 0.4f;
    source->defaultVelocity = {0, -1, 0};
    source->amplitudeGain = 1.5f;
    double start = Time::unscaledTime();
    source->GenerateImpulse(2);
    // Default velocity -1 times gain 1.5 times force 2 gives -3.
    EXPECT_EQ(ImpulseManager::OffsetAt(start + 0.2), (Vec2{0, -3})) << "the bump peaks half way";
    // No step lies between the two impulses, so both start at the same time and peak together at
    // 0.2 s. The source's gain applies here too: 1 * 1.5 = 1.5.
    source->GenerateImpulseAt({1000, 0, 0}, {1, 0, 0});
    EXPECT_EQ(ImpulseManager::OffsetAt(start + 0.2), (Vec2{1.5f, -3})) << "no fading with distance";
    camera->GetComponent<ImpulseListener>()->gain = 0.5f;
    // Four frames of 0.05 s bring the camera to that same peak, where the listener halves (1.5,
    // -3).
    Step(4, 0.05f);
    EXPECT_NEAR(Shake().x, 0.75f, 1e-3f) << "the listener's gain scales what the camera shows";
    EXPECT_NEAR(Shake().y, -1.5f, 1e-3f);
}
