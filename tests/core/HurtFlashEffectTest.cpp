// The hit flash on one skeleton: blinks, the fade to nothing, and the fill kept to this instance.
#include "core/HurtFlashEffect.h"
#include "support/AnimationFixture.h"

#include <gtest/gtest.h>

using namespace platform;

class HurtFlashEffectTest : public AnimationFixture {
protected:
    void SetUp() override {
        AnimationFixture::SetUp();
        skeleton = Figure("monster", "idle");
        // This second skeleton carries no effect, so a fill appearing on it could only have leaked
        // from the first one.
        other = Figure("other", "idle");
        effect = skeleton->gameObject().AddComponent<HurtFlashEffect>();
        effect->flashColor = {1, 0.2f, 0.2f, 1};
    }
    SkeletonAnimation* skeleton = nullptr;
    SkeletonAnimation* other = nullptr;
    HurtFlashEffect* effect = nullptr;
};

TEST_F(HurtFlashEffectTest, TheFadeStepsDownFromFullStrengthAndEndsAtZero) {
    effect->Fade(123); // the argument is ignored
    EXPECT_FLOAT_EQ(skeleton->FillPhase(), 1);
    EXPECT_EQ(skeleton->FillColor(), (Color{1, 0.2f, 0.2f, 1}));
    Step();
    EXPECT_NEAR(skeleton->FillPhase(), 1 - 1.0f / 120, 1e-3f) << "2 s at 60 frames per second";
    // With the earlier step this makes 60 of the fade's 120 frames, which leaves half the
    // strength.
    Step(59);
    EXPECT_NEAR(skeleton->FillPhase(), 0.5f, 0.01f);
    effect->Fade(0); // again: from full strength
    EXPECT_FLOAT_EQ(skeleton->FillPhase(), 1);
    float last = 1;
    int frames = 0;
    // The cap of 200 frames ends the loop even if the fill never reaches zero; the frame count
    // check then fails instead of the test hanging.
    while (skeleton->FillPhase() > 0 && frames < 200) {
        Step();
        EXPECT_LE(skeleton->FillPhase(), last);
        last = skeleton->FillPhase();
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 1);
    EXPECT_EQ(skeleton->FillPhase(), 0) << "the fade ends clean";
    EXPECT_EQ(other->FillPhase(), 0) << "only this instance flashed";
    // What is drawn follows the fill.
    effect->Fade(0);
    for (const DrawPolygon& p : skeleton->WorldDrawList()) {
        EXPECT_NEAR(p.color.r, 1, 1e-4f);
        EXPECT_NEAR(p.color.g, 0.2f, 1e-4f);
    }
}

TEST_F(HurtFlashEffectTest, FlashBlinksItsCountAndANegativeCountBecomesThree) {
    struct Case {
        int count;
        int blinks;
        // Flash writes the corrected count back to the field: -5 becomes 3, while 0 is kept and
        // gives no blink.
        int fieldAfter;
    } cases[] = {{2, 2, 2}, {-5, 3, 3}, {0, 0, 0}};
    effect->interval = 0.05f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        effect->flashCount = c.count;
        effect->Flash();
        // Flash can light the fill before any frame runs. The loop sees only changes between
        // frames, so a first blink that is already lit has to be counted here.
        int rises = skeleton->FillPhase() == 1 ? 1 : 0;
        float previous = skeleton->FillPhase();
        // One second holds twenty intervals of 0.05 s, enough for three blinks to finish and leave
        // the fill at zero for the last check.
        for (int i = 0; i < 60; ++i) {
            Step();
            const float now = skeleton->FillPhase();
            // Only a jump from exactly 0 to exactly 1 counts, so a blink that stays lit for
            // several frames is counted once.
            rises += previous == 0 && now == 1;
            previous = now;
        }
        EXPECT_EQ(rises, c.blinks);
        EXPECT_EQ(effect->flashCount, c.fieldAfter);
        EXPECT_EQ(skeleton->FillPhase(), 0);
    }
}
