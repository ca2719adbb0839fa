#include "platform/physics/HingeJoint2D.h"
#include "physics/PhysicsScene.h"

using namespace platform;

namespace {

class HingeJoint2DTest : public PhysicsScene {};

} // namespace

TEST_F(HingeJoint2DTest, LeverSwingsAboutItsAnchorWithinNormalisedLimits) {
    // A lever hinged to the world at its left end, limits given the way round a switch writes them.
    GameObject* lever = Box("lever", {1, 0}, {2, 0.2f}, BodyType::Dynamic);
    auto* hinge = lever->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({-1, 0});
    hinge->SetUseLimits(true);
    hinge->SetLimits(0, -80);
    ASSERT_TRUE(hinge->isConnected());
    Tick(150);
    EXPECT_NEAR(hinge->jointAngle(), -80, 1.5f) << "fell until the lower limit";
    Vec2 tip = Body(lever)->position();
    EXPECT_NEAR(Vec2::Distance(tip, {0, 0}), 1, 0.01f) << "still one metre from the anchor";
    float z = lever->transform().localEulerAngles().z;
    EXPECT_NEAR(z, 280, 1.5f) << "read back as the local z angle in [0, 360)";

    // A motor drives it back up to the upper limit.
    hinge->SetUseMotor(true);
    hinge->SetMotor(90, 1000);
    Tick(150);
    EXPECT_NEAR(hinge->jointAngle(), 0, 1.5f);

    // Destroying the body takes the joint with it.
    lever->RemoveComponent(Body(lever));
    Tick();
    EXPECT_FALSE(hinge->isConnected());
}
