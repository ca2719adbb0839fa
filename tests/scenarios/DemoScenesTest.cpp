// The engine demo scenes, loaded from the packed content as "--demo physics" and "--demo ui" load them and
// run headless through the whole engine with the real renderer. Pictures of several frames are kept in the
// build folder (test-output/) and checked for content; the scenes' state is checked where the modules meet.
#include "platform/util/ContentPaths.h"
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/app/EngineRegistration.h"
#include "platform/app/demo/DemoComponents.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/ImpulseManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SkeletonBoundingBoxCollider.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTree.h"
#include "support/EngineFixture.h"
#include "support/UiFixture.h"

using namespace platform;

namespace {
// The screen and the offscreen renderer share this size, so screen positions and picture pixels
// agree. It also sets the camera's aspect ratio in the UI test and the pixel count behind the
// background check.
constexpr int W = 640, H = 360;

// Each test starts with fresh input and device state and its own offscreen renderer. A test calls
// LoadDemo first, then advances the engine one Frame at a time and reads the scene between frames.
class DemoScenesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::ResetForTests();
        Device::ResetForTests();
        // This comes after the reset so that the test's size is the one in force when the renderer
        // and the scene are created.
        Device::SetScreenSize(W, H);
        RegisterEngineComponents();
        renderer = SdlRenderer::CreateOffscreen({W, H});
    }
    void TearDown() override {
        // The renderer goes first, while the engine state set up by the base fixture still stands;
        // the rest is undone in the reverse order of SetUp.
        renderer.reset();
        Input::ResetForTests();
        Device::ResetForTests();
        EngineFixture::TearDown();
    }
    // Loads "<name>-demo" as the runner's --demo option does; the scene stands a frame or two later.
    bool LoadDemo(const std::string& name) {
        Assets::InitializeAsync(platform::BuildContentDir());
        auto op = TemplateAssets::LoadSceneAsync(name + "-demo", true);
        // Loading gets at most five frames. An operation that is still unfinished then fails the
        // check below instead of hanging the test.
        for (int i = 0; i < 5 && !op->IsDone(); ++i)
            Frame();
        // A function that returns bool cannot use the ASSERT macros, so the failure is recorded
        // here and the returned false lets the caller's ASSERT_TRUE end the test.
        EXPECT_TRUE(op->Succeeded()) << op->Error();
        return op->Succeeded();
    }
    // One drawn frame; `picture` names a PNG to keep under test-output/.
    void Frame(const std::string& picture = "") {
        // Pointer events have to be queued before this call to be seen by its tick. The step is a
        // fixed 1/60 s, so a run does not depend on the machine's speed.
        renderer->BeginFrame(RenderSystem::Install().clearColor);
        Input::BeginFrame();
        Engine::Tick(1.f / 60, renderer.get());
        // The picture is taken after the tick has drawn and before EndFrame closes the frame.
        if (!picture.empty()) {
            const std::string path = "test-output/" + picture;
            ASSERT_TRUE(renderer->SaveScreenshot(path));
            PngPixels png(path);
            ASSERT_TRUE(png.Loaded()) << path;
            const Color c = RenderSystem::Install().clearColor;
            // Adding 0.5 before the cut to int rounds to the nearest byte: a channel of 0.5 gives
            // 127.5 + 0.5 = 128.
            const PngPixels::Rgb clear{int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
            // More than 23040 of the 230400 pixels must differ from the clear colour, which
            // catches a scene that loaded but drew next to nothing.
            EXPECT_GT(png.CountDifferent(clear), W * H / 10) << path << " is mostly the background";
        }
        renderer->EndFrame();
    }
    GameObject* Find(const std::string& name) { return scene().Find(name); }
    std::unique_ptr<SdlRenderer> renderer;
};
} // namespace

TEST_F(DemoScenesTest, PhysicsDemoSettlesCarriesTintsAndDraws) {
    ASSERT_TRUE(LoadDemo("physics"));
    GameObject* platform = Find("platform");
    GameObject* rider = Find("rider");
    ASSERT_TRUE(platform && rider);
    const float platformStartX = platform->transform().position().x;
    float platformTravel = 0;
    for (int frame = 1; frame <= 300; ++frame) {
        Frame(frame == 1 || frame == 120 || frame == 300 ? "physics-demo-" + std::to_string(frame) + ".png"
                                                         : "");
        // The furthest distance from the start is kept, not the last one, because a platform that
        // travels back could end near where it began.
        platformTravel =
            std::max(platformTravel, std::fabs(platform->transform().position().x - platformStartX));
        // The rider never slides off nor sinks into the moving platform.
        const Vec3 p = platform->transform().position(), r = rider->transform().position();
        // The horizontal distance must stay under 1.15 and the vertical one between 0.5 and 0.6.
        // Being asserts, these stop at the first bad frame instead of reporting every later one.
        ASSERT_LT(std::fabs(r.x - p.x), 1.5f - 0.35f) << "frame " << frame;
        ASSERT_NEAR(r.y - p.y, 0.2f + 0.35f, 0.05f) << "frame " << frame;
    }
    EXPECT_GT(platformTravel, 3.f) << "the path tween moved the kinematic platform";

    // Every falling body came to rest above the ground's top (y = -3.5), between the walls.
    int bodies = 0, tinted = 0;
    auto* zone = Find("tint-zone")->GetComponent<DemoTriggerTint>();
    for (GameObject* g : scene().RootObjects()) {
        // Searching backwards from position 0 can match only at the start of the name, so this is
        // a prefix test; root objects that are neither crates nor balls are skipped.
        if (g->name().rfind("crate-", 0) != 0 && g->name().rfind("ball-", 0) != 0)
            continue;
        ++bodies;
        auto* body = g->GetComponent<Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_LT(body->velocity().Magnitude(), 0.1f) << g->name() << " still moves";
        auto* collider = g->GetComponent<Collider2D>();
        EXPECT_GT(collider->bounds().min().y, -3.5f - 0.05f) << g->name() << " sank into the ground";
        EXPECT_LT(collider->bounds().min().y, 0.f) << g->name() << " is not on the pile";
        EXPECT_GT(g->transform().position().x, -11.f);
        EXPECT_LT(g->transform().position().x, 11.f);
        // The colour is compared exactly, so a body counts as tinted only when it carries the
        // zone's own colour.
        if (g->GetComponent<ShapeRenderer>()->color == zone->tint)
            ++tinted;
    }
    // The exact count also proves that the loop above found its bodies; with no match, its checks
    // would have passed without testing anything.
    EXPECT_EQ(bodies, 12);
    EXPECT_GE(zone->entered, 3);
    // The two counts agree only if the zone counted each body once and counted nothing besides
    // crates and balls.
    EXPECT_EQ(tinted, zone->entered) << "what entered the zone is tinted, nothing else";

    // The running figure's hit box follows its torso as a polygon trigger; sparks keep coming.
    GameObject* figure = Find("figure");
    EXPECT_EQ(figure->GetComponent<SkeletonAnimation>()->CurrentAnimationName(), "run");
    EXPECT_GT(figure->GetComponent<SkeletonBoundingBoxCollider>()->ShapeChanges(), 100);
    EXPECT_GT(figure->GetComponent<PolygonCollider2D>()->shapeCount(), 0);
    EXPECT_GT(Find("sparks")->GetComponent<ParticleSystem>()->particleCount(), 20);
    EXPECT_GE(Find("physics-outlines")->GetComponent<PhysicsDebugOverlay>()->OutlinedLastDraw(), 12 + 7);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

TEST_F(DemoScenesTest, UiDemoFollowsInsideTheBoundsShakesBlendsAndTheSignalRewritesTheCaption) {
    ASSERT_TRUE(LoadDemo("ui"));
    auto* brain = Find("stage/main-camera")->GetComponent<CameraBrain>();
    auto* follow = Find("stage/vcam-follow")->GetComponent<VirtualCamera>();
    GameObject* runner = Find("stage/runner");
    GameObject* canvas = Find("stage/canvas");
    auto* panel = canvas->GetComponent<DemoUiPanel>();
    Text* caption = Find("stage/canvas/caption")->GetComponent<Text>();
    ASSERT_TRUE(brain && follow && runner && panel && caption);
    // Half the view is 4 high and 4 * 640 / 360 = 7.11 wide. Within the bounds below, the camera's
    // centre can therefore move about 10.89 to either side and 3 up or down.
    const Vec2 half{4.f * W / H, 4.f}; // the follow camera's view
    const Rect bounds{-18, -7, 36, 14};

    bool confined = false, blended = false, posed = false;
    float shake = 0;
    // The loop follows the engine's clock, not a frame count, because loading has already used up
    // some frames.
    while (Time::time() < 5.0) {
        const double t = Time::time();
        // Here t is the time before the step, so a picture is taken in the frame whose step
        // reaches 0.5 or 3.0 seconds.
        Frame(t < 0.5 && t + 1.0 / 60 >= 0.5   ? "ui-demo-follow.png"
              : t < 3.0 && t + 1.0 / 60 >= 3.0 ? "ui-demo-blend.png"
                                               : "");
        // The follow camera's whole view stays inside the bounds, even while the runner is outside them.
        const CameraState& s = follow->State();
        ASSERT_GE(s.position.x - half.x, bounds.x - 1e-3f) << t;
        ASSERT_LE(s.position.x + half.x, bounds.xMax() + 1e-3f) << t;
        ASSERT_GE(s.position.y - half.y, bounds.y - 1e-3f) << t;
        ASSERT_LE(s.position.y + half.y, bounds.yMax() + 1e-3f) << t;
        // These flags latch: each condition holds for only part of the run, and one frame is
        // enough to prove it happened.
        confined |= runner->transform().position().x < bounds.x;
        // The shake is the gap between the camera's actual position and the state the brain
        // computed, with z left out. Ordinary following moves both and does not count.
        shake = std::max(shake, (brain->transform().position() - brain->State().position).xy().Magnitude());
        blended |= brain->IsBlending();
        posed |= Find("stage/figure")->GetComponent<SkeletonAnimation>()->PosedByTimeline();
        // The caption must not change early. From 2.9 s on it is left unchecked until the loop
        // ends, so the cue may land on any frame in between.
        if (Time::time() < 2.9) {
            EXPECT_NE(caption->text, DemoUiPanel::CUE_TEXT);
        }
    }
    Frame("ui-demo-end.png");
    EXPECT_TRUE(confined) << "the runner started outside the bounds";
    EXPECT_GT(shake, 0.1f) << "the timeline's quake shook the camera";
    EXPECT_TRUE(posed) << "the animation track posed the figure";
    EXPECT_EQ(caption->text, DemoUiPanel::CUE_TEXT) << "the signal reached the named method";
    EXPECT_TRUE(blended);
    ASSERT_NE(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(brain->ActiveVirtualCamera()->gameObject().name(), "vcam-wide")
        << "the activation track's camera";
    EXPECT_FALSE(brain->IsBlending()) << "the blend ended";
    EXPECT_NEAR(Find("stage/main-camera")->GetComponent<Camera>()->orthographicSize, 7.5f, 1e-4f);
    EXPECT_EQ(Find("stage/mover")->transform().position(), (Vec3{6, -3, 0}))
        << "the transform track's last key";
    EXPECT_FLOAT_EQ(Find("stage/canvas/progress-back/progress-fill")->GetComponent<Image>()->fillAmount, 1.f);

    // A click on the button shakes the camera again and counts.
    const Rect button = ui_detail::ScreenBounds(
        *canvas->GetComponent<Canvas>(), *Find("stage/canvas/button-shake")->GetComponent<RectTransform>());
    // With no impulse left over from the timeline, the single one counted at the end must come
    // from the click.
    ASSERT_EQ(ImpulseManager::ActiveCount(), 0u);
    // Press and release go into separate frames, so the button sees the pointer held down before
    // it is let go. The pair must count as one shake, not two.
    Input::QueuePointer(PointerAction::Down, button.center());
    Frame();
    Input::QueuePointer(PointerAction::Up, button.center());
    Frame();
    EXPECT_EQ(panel->Shakes(), 1);
    EXPECT_EQ(Find("stage/canvas/counter")->GetComponent<Text>()->text, "Shakes: 1");
    EXPECT_EQ(ImpulseManager::ActiveCount(), 1u);
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}
