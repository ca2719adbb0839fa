/*
 * Drives the main camera through whole engine steps and checks where the confiner lets it end up.
 * ShownFor moves the virtual camera, steps once and reads the main camera, so those checks cover
 * the path from virtual camera through confiner and brain to the picture. The bounds come from
 * SetShape or from an object read by a static shape provider. After a change of lens or of that
 * object, InvalidateCache has to run before the step that should show the new limits.
 */
#include "platform/camera/Confiner2D.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/device/Device.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// 16:9 window and lens 4.5: the view's half extents are (8, 4.5) metres.
constexpr float LENS = 4.5f;
// 4.5 * 1600 / 900 = 8, so this must change together with LENS or the screen size in SetUp.
constexpr float HALF_W = 8;

class Confiner2DTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterCameraComponents();
        CameraSystem::Install();
        Device::SetScreenSize(1600, 900);
        GameObject* main = CreateObject("main");
        camera = main->AddComponent<Camera>();
        // ShownFor steps a single frame, so no blend may spread a change of virtual camera over
        // several.
        main->AddComponent<CameraBrain>()->SetDefaultBlendTime(0);
        GameObject* g = CreateObject("vcam");
        vcam = g->AddComponent<VirtualCamera>();
        vcam->lensOrthographicSize = LENS;
        confiner = g->AddComponent<Confiner2D>();
    }
    void TearDown() override {
        Device::ResetForTests();
        EngineFixture::TearDown();
    }
    Vec3 ShownFor(Vec3 wanted) {
        vcam->transform().SetPosition(wanted);
        Step();
        return camera->transform().position();
    }
    Camera* camera = nullptr;
    VirtualCamera* vcam = nullptr;
    Confiner2D* confiner = nullptr;
};
} // namespace

TEST_F(Confiner2DTest, KeepsTheWholeViewInsideTheBoxAndCentresWhereTheViewIsLarger) {
    struct Case {
        const char* what;
        Rect box;
        Vec3 wanted, shown;
    } cases[] = {
        {"inside: untouched", {0, 0, 40, 20}, {20, 10, -10}, {20, 10, -10}},
        {"past the left edge", {0, 0, 40, 20}, {3, 10, -10}, {HALF_W, 10, -10}},
        {"past the top-right corner", {0, 0, 40, 20}, {45, 30, -10}, {40 - HALF_W, 20 - LENS, -10}},
        {"below the floor", {-100, -5, 200, 30}, {7, -50, -10}, {7, -5 + LENS, -10}},
        {"narrower than the view: centred on x", {10, 0, 12, 40}, {0, 30, -10}, {16, 30, -10}},
        {"lower than the view: centred on y", {0, 0, 40, 6}, {20, 100, -10}, {20, 3, -10}},
        {"exactly the view's size", {0, 0, 2 * HALF_W, 2 * LENS}, {50, -50, -10}, {HALF_W, LENS, -10}},
    };
    for (const Case& c : cases) {
        // A new box counts from the next step without InvalidateCache. For the 40 x 20 box the
        // camera centre may range over x 8 to 32 and y 4.5 to 15.5.
        confiner->SetShape(c.box);
        Vec3 shown = ShownFor(c.wanted);
        EXPECT_NEAR(shown.x, c.shown.x, 1e-4f) << c.what;
        EXPECT_NEAR(shown.y, c.shown.y, 1e-4f) << c.what;
        EXPECT_EQ(shown.z, c.shown.z) << c.what;
        Rect view = camera->ViewRect();
        // A box narrower than the view cannot contain it: the 12 m box against the 16 m view is
        // centred instead, so containment is skipped there.
        if (c.box.width >= view.width) {
            EXPECT_TRUE(view.x >= c.box.x - 1e-4f && view.xMax() <= c.box.xMax() + 1e-4f) << c.what;
        }
    }
    // The last box, 16 x 9 at the origin, is still set and would pull x from -70 to 8 if the
    // confiner ran.
    confiner->SetEnabled(false);
    EXPECT_EQ(ShownFor({-70, 0, -10}), (Vec3{-70, 0, -10})) << "a disabled confiner does nothing";
}

TEST_F(Confiner2DTest, ALensChangeNeedsInvalidateCache) {
    confiner->SetShape({0, 0, 40, 20});
    EXPECT_NEAR(ShownFor({20, 100, -10}).y, 20 - LENS, 1e-4f);
    vcam->lensOrthographicSize = 8; // zoomed out: the camera must sit 8 below the top
    // Still 15.5, the limit for lens 4.5, although the camera itself already shows the new lens.
    EXPECT_NEAR(ShownFor({20, 100, -10}).y, 20 - LENS, 1e-4f) << "the inset box is cached per lens";
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
    confiner->InvalidateCache();
    EXPECT_NEAR(ShownFor({20, 100, -10}).y, 12, 1e-4f);
}

TEST_F(Confiner2DTest, ABoundingObjectIsReadThroughTheShapeProvider) {
    GameObject* border = CreateObject("border");
    border->transform().SetPosition({100, 0, 0});
    // The box is centred on the object: at x = 100 it spans 80 to 120, so the camera stops at 88.
    Confiner2D::SetShapeProvider([](GameObject& g) -> std::optional<Rect> {
        Vec3 p = g.transform().position();
        return Rect{p.x - 20, p.y - 10, 40, 20};
    });
    confiner->SetShapeObject(border);
    EXPECT_NEAR(ShownFor({0, 0, -10}).x, 80 + HALF_W, 1e-4f);
    border->transform().SetPosition({200, 0, 0});
    confiner->InvalidateCache();
    EXPECT_NEAR(ShownFor({0, 0, -10}).x, 180 + HALF_W, 1e-4f);
    Destroy(border);
    Step();
    // The box read earlier is cached, so it must be dropped before the confiner notices that the
    // object is gone.
    confiner->InvalidateCache();
    EXPECT_EQ(ShownFor({0, 0, -10}), (Vec3{0, 0, -10})) << "a vanished shape confines nothing";
    // The provider is shared by all confiners, so it is cleared before the next part, which takes
    // its box from template fields.
    Confiner2D::SetShapeProvider({});

    GameObject* tpl = Templates::FromText(R"({"name": "v", "components": [{"type": "VirtualCamera"},
        {"type": "Confiner2D", "fields": {"boundsMin": [0, 0], "boundsMax": [40, 20]}}]})",
                                          "vcam.json");
    ASSERT_NE(tpl, nullptr);
    GameObject* copy = Instantiate(*tpl);
    EXPECT_NEAR(copy->GetComponent<Confiner2D>()->Confine({-5, -5, -10}, {HALF_W, LENS}).x, HALF_W, 1e-4f);
}
