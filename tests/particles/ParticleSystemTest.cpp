// Particle systems through the frame loop: bursts, lifetimes, stop versus clear, stop actions, activation
// and the clocks.
#include "platform/particles/ParticleSystem.h"
#include "platform/time/Time.h"
#include "support/AnimationFixture.h"

#include <gtest/gtest.h>

using namespace platform;

// Each test sets up its systems, advances frames with Step and then reads counts and flags, so the
// checks depend on how many steps have run since creation. A step is taken as 1/60 s: 26 steps
// make 0.43 s and 66 make 1.1 s. Where a test loops over cases, each pass removes its own objects
// before the next one begins.
class ParticleSystemTest : public AnimationFixture {
protected:
    // A one-shot effect: a burst of `count` at t = 0, nothing from the rate.
    static ParticleSystem* Burst(const std::string& name, int count, float lifetime,
                                 GameObject* parent = nullptr, uint32_t seed = 7) {
        GameObject* g = CreateObject(name, parent);
        auto* ps = g->AddComponent<ParticleSystem>(); // plays on creation (playOnAwake)
        // The system is already playing at this point, so these settings have to be in place
        // before the first Step, which is when the burst comes out.
        ps->looping = false;
        ps->duration = 1;
        ps->rateOverTime = 0;
        ps->bursts = {{0, count}};
        ps->startLifetime = MinMaxFloat::Constant(lifetime);
        ps->startSpeed = {1, 3};
        ps->startSize = {0.1f, 0.3f};
        // The default seed is shared, so two bursts with equal settings produce matching particles
        // unless a caller passes another seed.
        ps->SetRandomSeed(seed);
        return ps;
    }
};

TEST_F(ParticleSystemTest, ABurstEmitsItsCountAndParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Burst("sparks", 12, 0.5f);
    ParticleSystem* twin = Burst("twin", 12, 0.5f);
    EXPECT_TRUE(ps->isPlaying());
    Step();
    EXPECT_EQ(ps->particleCount(), 12);
    // The same seed gives the same particles.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(ps->Particles()[size_t(i)].position, twin->Particles()[size_t(i)].position);
        EXPECT_EQ(ps->Particles()[size_t(i)].size, twin->Particles()[size_t(i)].size);
    }
    // With the first step this makes 26, just short of the 0.5 s lifetime; the next ten pass it.
    Step(25); // 0.43 s
    EXPECT_EQ(ps->particleCount(), 12);
    Step(10); // 0.6 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "a non-looping system plays out its duration";
    // At 66 steps the 1 s duration is over as well, and with no particles left IsAlive turns false
    // too.
    Step(30); // 1.1 s
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(ps->particleCount(), 0) << "the burst is not repeated by a non-looping system";
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearRemovesTheParticles) {
    struct Case {
        ParticleStopBehavior behavior;
        bool particlesRemain;
    } cases[] = {{ParticleStopBehavior::StopEmitting, true},
                 {ParticleStopBehavior::StopEmittingAndClear, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.behavior));
        GameObject* g = CreateObject("rain");
        auto* ps = g->AddComponent<ParticleSystem>(); // looping, 10 per second, 5 s lifetime
        ps->rateOverTime = 60;
        // 30 steps are 0.5 s, so a rate of 60 gives about 30 particles; the tolerance of 2 allows
        // for rounding at either end.
        Step(30);
        const int before = ps->particleCount();
        EXPECT_NEAR(before, 30, 2);
        ps->Stop(true, c.behavior);
        EXPECT_FALSE(ps->isPlaying()) << "false at once, even while particles live";
        EXPECT_FALSE(ps->isEmitting());
        EXPECT_EQ(ps->IsAlive(), c.particlesRemain);
        // The whole pass takes 1.5 s against a 5 s lifetime, so no particle dies of age and the
        // count can be compared exactly.
        Step(30);
        EXPECT_EQ(ps->particleCount(), c.particlesRemain ? before : 0) << "no new particles after Stop";
        ps->Play();
        Step(30);
        EXPECT_GT(ps->particleCount(), c.particlesRemain ? before : 0);
        // Destruction is deferred, so one more step lets it finish before the next case.
        Destroy(g);
        Step();
    }
}

TEST_F(ParticleSystemTest, DeactivationStopsAndClearsAndActivationPlaysAgain) {
    GameObject* g = CreateObject("dust");
    auto* ps = g->AddComponent<ParticleSystem>();
    Step(30);
    // Without living particles here, the zero after deactivation would prove nothing.
    ASSERT_GT(ps->particleCount(), 0);
    g->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    g->SetActive(true);
    EXPECT_TRUE(ps->isPlaying()) << "playOnAwake plays on every activation";
    // The flag is read at activation, so changing it on a system that is already playing affects
    // the next activation.
    ps->playOnAwake = false;
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, TheStopActionWaitsForTheSystemAndItsChildrenToFinish) {
    for (ParticleStopAction action : {ParticleStopAction::Destroy, ParticleStopAction::Disable}) {
        SCOPED_TRACE(int(action));
        ParticleSystem* hit = Burst("hit", 5, 0.3f);
        hit->stopAction = action;
        Burst("embers", 5, 1.5f, &hit->gameObject());
        // The Ref turns false once the object is destroyed, so it can still be asked afterwards,
        // when the plain pointer hit can not.
        Ref<GameObject> effect(&hit->gameObject());
        Step(70); // 1.17 s: the parent's duration is over and its particles are gone, the child's are not
        EXPECT_EQ(hit->particleCount(), 0);
        EXPECT_FALSE(hit->isPlaying());
        ASSERT_TRUE(effect);
        EXPECT_TRUE(effect->activeSelf()) << "a child still has particles";
        // 95 steps in all, past the embers' 1.5 s lifetime, so the parent's action may now run.
        Step(25); // 1.58 s: the embers are out too
        if (action == ParticleStopAction::Destroy) {
            EXPECT_FALSE(effect);
        } else {
            // Disable leaves the object in the scene, so this branch has to remove it itself.
            ASSERT_TRUE(effect);
            EXPECT_FALSE(effect->activeSelf());
            Destroy(effect.Get());
            Step();
        }
    }
}

TEST_F(ParticleSystemTest, ScaledSystemsFreezeAtTimeScaleZeroAndUnscaledOnesRunOn) {
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled);
        ParticleSystem* ps = Burst("wheel", 8, 2.0f);
        ps->useUnscaledTime = unscaled;
        ps->gravityModifier = 1;
        Step();
        ASSERT_EQ(ps->particleCount(), 8);
        // A copy, since the system goes on updating its own list.
        const std::vector<Particle> before = ps->Particles();
        TimeScale::SetEffect(0);
        // Half a second stays well under the 2 s lifetime, so no particle dies and the indices
        // still match.
        Step(30);
        for (size_t i = 0; i < before.size(); ++i) {
            // Both sides are booleans: a scaled system must match its old state exactly, an
            // unscaled one must differ in each particle.
            EXPECT_EQ(ps->Particles()[i].position == before[i].position, !unscaled) << i;
            EXPECT_EQ(ps->Particles()[i].age == before[i].age, !unscaled) << i;
        }
        TimeScale::SetEffect(1);
        Destroy(&ps->gameObject());
        Step();
    }
}
