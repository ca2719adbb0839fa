/*
 * Checks the camera on its own, with no brain moving it: the conversions between world, screen and
 * viewport, the choice of the main camera, visibility, and loading from a template. Each test
 * places cameras by hand and compares them with values worked out from the screen size, the
 * viewport rectangle and the orthographic size. Tests that depend on pixels set the screen size
 * first, since pixelRect and aspect derive from it.
 */
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/device/Device.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
class CameraTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterCameraComponents();
    }
    void TearDown() override {
        Device::ResetForTests();
        EngineFixture::TearDown();
    }
    // The size is half the height of the view in world units, so 5 shows 10 units from bottom to
    // top.
    Camera* MakeCamera(const char* name, Vec3 position, float size) {
        GameObject* g = CreateObject(name);
        g->transform().SetPosition(position);
        auto* c = g->AddComponent<Camera>();
        c->orthographicSize = size;
        return c;
    }
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}
} // namespace

TEST_F(CameraTest, WorldScreenAndViewportConversionsAgreeAndRoundTrip) {
    struct Case {
        int screenW, screenH;
        Rect viewport;
        Vec3 eye;
        float size;
    } cases[] = {
        {1280, 720, {0, 0, 1, 1}, {0, 0, -10}, 5},
        {1920, 1080, {0, 0, 1, 1}, {37.5f, -4.25f, -10}, 7.2f},
        {800, 600, {0.5f, 0, 0.5f, 1}, {3, 2, -10}, 2},        // right half of the window
        {1024, 768, {0, 0.75f, 0.25f, 0.25f}, {-8, 1, -5}, 1}, // top-left corner
    };
    // The viewport rectangle counts y from the bottom of the window and the pixel rectangle from
    // the top. In the last case {0, 0.75, 0.25, 0.25} of 1024 x 768 becomes 256 x 192 pixels at
    // (0, 0), an aspect of 4/3 and a half width of 1.33.
    for (const Case& c : cases) {
        Device::SetScreenSize(c.screenW, c.screenH);
        Camera* cam = MakeCamera("cam", c.eye, c.size);
        cam->rect = c.viewport;
        Rect px = cam->pixelRect();
        float aspect = px.width / px.height;
        EXPECT_FLOAT_EQ(cam->aspect(), aspect);
        EXPECT_FLOAT_EQ(cam->ViewHalfExtents().x, c.size * aspect);

        // The view's upper-left corner is the pixel rectangle's top-left; the centre maps to its middle.
        Vec3 upperLeft{c.eye.x - c.size * aspect, c.eye.y + c.size, 0};
        // The third component is the distance from the camera along z: a point at z = 0 seen from
        // z = -10 gives 10.
        ExpectNear(cam->WorldToScreen(upperLeft), {px.x, px.y, -c.eye.z}, 1e-2f, "upper-left corner");
        ExpectNear(cam->WorldToScreen({c.eye.x, c.eye.y, 0}),
                   {px.x + px.width / 2, px.y + px.height / 2, -c.eye.z}, 1e-2f, "centre");
        ExpectNear(cam->WorldToViewport(upperLeft), {0, 1, -c.eye.z}, 1e-4f, "viewport y is up");

        // The first point lies inside each view and the second outside each, so the conversions
        // must not clamp to the view. The second also has z = 2, which returns only if the depth
        // is carried through both ways.
        for (Vec3 p : {Vec3{c.eye.x + 1.3f, c.eye.y - 0.7f, 0}, Vec3{c.eye.x - 20, c.eye.y + 9, 2}}) {
            ExpectNear(cam->ScreenToWorld(cam->WorldToScreen(p)), p, 1e-3f, "screen round trip");
            ExpectNear(cam->ViewportToWorld(cam->WorldToViewport(p)), p, 1e-3f, "viewport round trip");
        }
        // Converting back needs a depth as well as a pixel. With the eye at z = -5, a depth of 10
        // lands on the plane z = 5.
        Vec3 pixel{px.x + 10, px.y + px.height - 3, 10};
        ExpectNear(cam->WorldToScreen(cam->ScreenToWorld(pixel)), pixel, 1e-2f, "pixel round trip");
        Destroy(&cam->gameObject());
        Step();
    }
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCameraAndVisibilityUsesTheViewRect) {
    Device::SetScreenSize(1600, 900);
    Camera* ui = MakeCamera("ui", {0, 0, -10}, 5);
    // This puts ui after level in drawing order although it was made first. The untagged choice
    // still falls on ui, so it follows creation and not depth.
    ui->depth = 1;
    ui->clearMode = CameraClearMode::None;
    Camera* level = MakeCamera("level", {100, 0, -10}, 5);
    EXPECT_EQ(Camera::main(), ui) << "without a tag, the first enabled camera";
    level->gameObject().SetTag(Camera::MAIN_CAMERA_TAG);
    EXPECT_EQ(Camera::main(), level);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{level, ui})) << "drawing order follows depth";
    level->SetEnabled(false);
    EXPECT_EQ(Camera::main(), ui);
    level->SetEnabled(true);

    // Level view: x in [100 - 8.89, 100 + 8.89], y in [-5, 5].
    EXPECT_TRUE(level->IsVisible({108, 4, 1, 1}));
    EXPECT_FALSE(level->IsVisible({109.5f, 0, 1, 1}));
    EXPECT_FALSE(level->IsVisible({100, 5.5f, 1, 1}));
    EXPECT_TRUE(Camera::IsVisibleToAnyCamera({-1, -1, 0.5f, 0.5f})) << "seen by the ui camera";
    // The level view starts near x = 91, so nothing else sees the box around the origin once ui is
    // off.
    ui->gameObject().SetActive(false);
    EXPECT_FALSE(Camera::IsVisibleToAnyCamera({-1, -1, 0.5f, 0.5f}));
    EXPECT_EQ(Camera::main(), level);

    CameraView view = level->View();
    EXPECT_EQ(view.centre, (Vec2{100, 0}));
    EXPECT_FLOAT_EQ(view.orthographicSize, 5);
    EXPECT_EQ(view.pixelRect.width, 1600);
}

TEST_F(CameraTest, DesignerFieldsLoadFromTemplates) {
    // The rectangle names only x and width, so its height has to keep the default of 1.
    GameObject* tpl =
        Templates::FromText(R"({"name": "cam", "tag": "MainCamera", "components": [{"type": "Camera",
        "fields": {"orthographicSize": 6.5, "rect": {"x": 0.5, "width": 0.5}, "depth": 2, "clearMode": "None",
                   "backgroundColor": [0, 0, 0, 1], "cullingMask": 5}}]})",
                            "cam.json");
    ASSERT_NE(tpl, nullptr);
    Camera* cam = Instantiate(*tpl)->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 6.5f);
    EXPECT_FLOAT_EQ(cam->rect.x, 0.5f);
    EXPECT_FLOAT_EQ(cam->rect.height, 1);
    EXPECT_EQ(cam->clearMode, CameraClearMode::None);
    // A mask of 5 is binary 101, which turns on layers 0 and 2 and leaves layer 1 out.
    EXPECT_TRUE(cam->Draws(2));
    EXPECT_FALSE(cam->Draws(1));
    EXPECT_EQ(Camera::main(), cam);
}
