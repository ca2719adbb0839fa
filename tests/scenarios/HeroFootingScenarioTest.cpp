// The hero walks over the low edges of the shipped levels with the move key held: a pressure plate's base
// and the joins of the bridge planks neither stop him nor make him hop, from whatever point he sets off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/GameSceneFixture.h"

using namespace platform;

class HeroFootingScenarioTest : public GameSceneFixture {
protected:
    // One frame as the runner plays it: queued keys land first.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Input::BeginFrame();
            Step(1, 1.f / 60);
        }
    }
};

TEST_F(HeroFootingScenarioTest, AWalkingHeroCrossesAPlateAndThePlankJoinsWithoutStoppingOrHopping) {
    constexpr float RUN_STEP = 10.f / 60; // metres a frame at the hero's run speed
    constexpr float GROUND = -2.98f;      // where he stands on the level's ground
    GameObject* hero = OpenLevelWithHero(1, 0);
    ASSERT_NE(hero, nullptr);
    auto* body = hero->GetComponent<Rigidbody2D>();
    body->SetPosition({28, -2.7f}); // on the plate: the bridge's planks come
    Step(90, 1.f / 60);
    // Start points a few millimetres apart meet each edge at a different point of a frame's step. From
    // x = 25 the walk goes up onto the plate's base (0.2 high) and down, over the four planks and their
    // joins, onto the far ground.
    for (int phase = 0; phase < 25; ++phase) {
        SCOPED_TRACE("start " + std::to_string(25 + phase * 0.004f));
        body->SetPosition({25 + phase * 0.004f, GROUND});
        body->SetVelocity({0, 0});
        Frame(10);
        Input::QueueKey(Key::Right, true);
        Frame(2); // up to speed
        float slowest = RUN_STEP, highest = body->position().y;
        for (int frames = 0; body->position().x < 39.5f && frames < 120; ++frames) {
            const float x = body->position().x;
            Frame();
            slowest = std::min(slowest, body->position().x - x);
            highest = std::max(highest, body->position().y);
        }
        Input::QueueKey(Key::Right, false);
        Frame();
        EXPECT_GE(body->position().x, 39.5f) << "stopped dead at " << body->position().x;
        EXPECT_GT(slowest, RUN_STEP * 0.9f) << "held up on the way";
        EXPECT_LT(highest, GROUND + 0.25f) << "no hop: at most the plate's height";
    }
}
