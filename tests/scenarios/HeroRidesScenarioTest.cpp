// The hero carried by what he stands on in the third world: the running belt of 3-5 takes him along at its
// speed, standing or walking, and the elevator of 3-2 carries a standing hero up at five units a second and
// does not throw him off when it stops.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/InputController.h"
#include "level_objects/ObjectConveyor.h"
#include "level_objects/STMovingPlatform.h"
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

// The elevator rises while he stands on its plate and stops at its top node.
TEST_F(HeroRidesScenarioTest, AStandingHeroRidesAFastElevatorUpAndStaysOnItWhenItStops) {
    ASSERT_NO_FATAL_FAILURE(Open(2));
    GameObject* lift = Level()->Find("arrow-elevator");
    ASSERT_NE(lift, nullptr);
    auto* mover = lift->GetComponent<STMovingPlatform>();
    ASSERT_NE(mover, nullptr);
    mover->speed = 50; // five units a second
    mover->RestartMove();
    StandOn(lift);
    Step(10, 1.f / 60);
    auto relative = [&] {
        const Vec3 p = lift->transform().position();
        return HeroPos() - Vec2(p.x, p.y);
    };
    const Vec2 start = relative();
    const float from = lift->transform().position().y;
    float slide = 0, bob = 0;
    for (int i = 0; i < 60 * 4; ++i) {
        Step(1, 1.f / 60);
        const Vec2 r = relative() - start;
        slide = std::max(slide, std::abs(r.x));
        bob = std::max(bob, std::abs(r.y));
    }
    EXPECT_GT(lift->transform().position().y - from, 2) << "it rose to its top node";
    EXPECT_LT(slide, 0.05f) << "no sliding along it";
    EXPECT_LT(bob, 0.05f) << "no hop on it, under way or when it stops";
}
