// The hinge lever at the start of 1-4, met by a hero who only walks: walking into it swings it over and
// throws it, and he walks on past it; walking back into it from the far side swings it back.
#include <gtest/gtest.h>

#include "level/InputController.h"
#include "level_objects/ObjectSwitch.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/GameSceneFixture.h"

using namespace platform;

class HingeLeverScenarioTest : public GameSceneFixture {};

TEST_F(HingeLeverScenarioTest, WalkingIntoTheLeverThrowsItAndWalksOnPastItEitherWay) {
    GameObject* hero = OpenLevelWithHero(4, 0);
    ASSERT_NE(hero, nullptr);
    auto* body = hero->GetComponent<Rigidbody2D>();
    auto* lever = Level()->Find("push-lever")->GetComponent<ObjectSwitch>();
    ASSERT_NE(lever, nullptr);
    const float pivot = lever->transform().position().x;
    auto walkPast = [&](Event<>& move, float x, int dir) {
        return RunUntil(
            [&] {
                move.Raise();
                return (body->position().x - x) * float(dir) > 0;
            },
            90);
    };
    ASSERT_TRUE(walkPast(InputController::rightAction, pivot + 2, 1)) << "stopped at " << body->position().x;
    EXPECT_TRUE(lever->on()) << "thrown on the way";
    EXPECT_LT(body->position().y, -2.5f) << "walked, not hopped";
    Step(60, 1.f / 60);
    EXPECT_TRUE(lever->on()) << "and it stays thrown";

    ASSERT_TRUE(walkPast(InputController::leftAction, pivot - 2, -1)) << "stopped at " << body->position().x;
    EXPECT_FALSE(lever->on()) << "thrown back";
}
