// The hero carried by what he stands on in the third world: the running belt of 3-5 takes him along at its
// speed, standing or walking.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/InputController.h"
#include "level_objects/ObjectConveyor.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/SkyRuinsFixture.h"

using namespace platform;

class HeroRidesScenarioTest : public SkyRuinsFixture {};

// Standing, he drifts at the belt's speed; walking with it he goes faster by that much, against it slower.
TEST_F(HeroRidesScenarioTest, TheBeltCarriesAStandingOrWalkingHeroAtItsSpeed) {
    ASSERT_NO_FATAL_FAILURE(Open(5));
    auto* belt = Level()->Find("conveyor-1")->GetComponent<ObjectConveyor>();
    ASSERT_NE(belt, nullptr);
    const float speed = belt->m_speed; // metres a second, to the right
    ASSERT_GT(speed, 0);
    struct Case {
        const char* held;
        int direction; // of the held key: -1 left, 0 none, 1 right
    };
    for (const Case c : {Case{"nothing", 0}, Case{"right", 1}, Case{"left", -1}}) {
        SCOPED_TRACE(std::string("holding ") + c.held);
        SetHeroAt({35, -2.73f}); // the middle of the belt
        InputController::releaseMove.Raise();
        Step(20, 1.f / 60);
        auto hold = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                if (c.direction > 0)
                    InputController::rightAction.Raise();
                else if (c.direction < 0)
                    InputController::leftAction.Raise();
                Step(1, 1.f / 60);
            }
        };
        hold(3); // under way
        const float from = HeroPos().x;
        constexpr int FRAMES = 12;
        hold(FRAMES);
        const float run = 10; // the hero's run speed
        const float expected = (speed + c.direction * run) * FRAMES / 60.f;
        EXPECT_NEAR(HeroPos().x - from, expected, 0.1f);
    }
}
