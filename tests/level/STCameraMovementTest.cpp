// The gameplay camera on the shipped camera rig (real camera, brain, follow camera with its confiner, shaker,
// spring background) following a stand-in hero through the level hub's requests, on a 1600x900 screen: the
// lens 5.4 shows 9.6 x 5.4 metres either side of the centre.
#include "platform/util/ContentPaths.h"
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/CoreAnimationRegistration.h"
#include "core/CoreFixture.h"
#include "core/MainModel.h"
#include "core/SoundManager.h"
#include "level/BackgroundParallax.h"
#include "level/GameController.h"
#include "level/LevelInputRegistration.h"
#include "level/STCameraMovement.h"
#include "platform/app/EngineRegistration.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/Confiner2D.h"
#include "platform/camera/ImpulseManager.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/template/Templates.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {
constexpr float DT = 1.f / 60.f;
constexpr float LENS = 5.4f;
// Half the view height times the aspect ratio: 5.4 * 1600 / 900 = 9.6. It must change together
// with LENS or with the screen size set in SetUp.
constexpr float HALF_WIDTH = 9.6f;

// A file that cannot be opened yields an empty string without an error here, so a wrong path shows
// up only when the caller uses the text.
std::string ReadContent(const std::string& relative) {
    std::ifstream in(std::string(platform::SourceContentDir()) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An offset zone as the level objects make it: the camera reads its designer field "offset".
class OffsetZone : public Component {
public:
    Vec2 offset;
    // The camera holds a zone as a plain Component and finds the value by field name, so "offset"
    // must match the name it looks for. The base fields are visited first.
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v.Field("offset", offset);
    }
};
} // namespace

class STCameraMovementTest : public CoreFixture {
protected:
    // The order matters: component types are registered before templates that name them are read,
    // and the screen size, the backgrounds, the sound manager and the hero lookup are ready before
    // the rig is instantiated.
    void SetUp() override {
        CoreFixture::SetUp();
        RegisterEngineComponents();
        RegisterSoundComponents();
        RegisterCoreAnimationComponents();
        RegisterLevelInputComponents();
        Device::SetScreenSize(1600, 900);
        config = &LoadShippedConfig();
        // Only spring and summer get a background. The theme test relies on Winter having none.
        config->config.m_backgrounds = {{Season::Spring, {"background-spring"}},
                                        {Season::Summer, {"background-summer"}}};
        for (const char* season : {"spring", "summer"}) {
            const std::string name = std::string("background-") + season;
            Templates::Register(name, Templates::FromText(ReadContent("templates/" + name + ".json"), name));
        }
        scene().CreateObject("sound")->AddComponent<SoundManager>();
        hero = scene().CreateObject("hero");
        // The camera asks this hook for its player, so it is set before the rig exists; the hero
        // is a bare object without any gameplay components.
        STCameraMovement::findPlayer = [this] { return hero; };
        GameObject* rigTemplate =
            Templates::FromText(ReadContent("templates/gameplay-camera.json"), "gameplay-camera.json");
        ASSERT_NE(rigTemplate, nullptr);
        rig = Instantiate(*rigTemplate);
        GameObject* main = scene().Find("gameplay-camera/main-camera");
        ASSERT_NE(main, nullptr);
        movement = main->GetComponent<STCameraMovement>();
        camera = main->GetComponent<Camera>();
        brain = main->GetComponent<CameraBrain>();
        vcam = scene().Find("gameplay-camera/follow-camera")->GetComponent<VirtualCamera>();
        confiner = vcam->GetComponent<Confiner2D>();
        follow = scene().Find("gameplay-camera/camera-follow-target");
        ASSERT_TRUE(movement && camera && brain && vcam && confiner && follow);
        // Two frames let the rig start and settle, so each test begins with a camera that already
        // knows its hero.
        Step(2, DT);
    }
    // Subscriptions are dropped before the base class tears the engine down, so that nothing
    // raised during teardown can reach a test's callback.
    void TearDown() override {
        m_subs.clear();
        CoreFixture::TearDown();
    }

    // Keeps the subscription until TearDown, so a test can listen without holding it in a local
    // variable.
    template <class... A, class F> void Listen(Event<A...>& event, F&& fn) {
        m_subs.push_back(event.Add(std::forward<F>(fn)));
    }
    // Rounds to whole frames: 0.5 s is 30 steps and 2.05 s is 123. Tests add a little to a nominal
    // duration so that the last frame of a transition is surely behind them.
    void Seconds(float s) { Step(int(std::lround(s / DT)), DT); }
    void MoveHero(Vec3 p) { hero->transform().SetPosition(p); }
    Vec3 Shown() const { return camera->transform().position(); }
    // A disabled box collider: a camera border that takes no part in physics.
    BoxCollider2D* MakeBorder(const char* name, Vec2 centre, Vec2 size) {
        GameObject* g = scene().CreateObject(name);
        g->transform().SetPosition({centre.x, centre.y, 0});
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetEnabled(false);
        return box;
    }
    ConfigLoader* config = nullptr;
    GameObject* hero = nullptr;
    GameObject* rig = nullptr;
    GameObject* follow = nullptr;
    STCameraMovement* movement = nullptr;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* vcam = nullptr;
    Confiner2D* confiner = nullptr;

private:
    std::vector<Subscription> m_subs;
};

TEST_F(STCameraMovementTest, HoldsItsHeightInsideTheDeadBandAndFollowsDownAtOnce) {
    ASSERT_EQ(movement->player(), hero);
    struct Row {
        float heroY, targetY;
    };
    // From ground at 0: each row moves the hero, then reads the vertical target.
    const Row rows[] = {{3.9f, 0}, {2, 0}, {4, 4}, {7.9f, 4}, {8, 8}, {5, 5}, {-2, -2}, {1.9f, -2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.heroY);
        MoveHero({0, r.heroY, 0});
        Step(1, DT);
        EXPECT_FLOAT_EQ(movement->targetY(), r.targetY);
    }
    // From -2 a height of 0.5 is only 2.5 up, inside the dead band, so it is the landing request
    // itself that moves the target.
    GameController::UpdateTargetYCamera(0.5f); // the hero lands
    EXPECT_FLOAT_EQ(movement->targetY(), 0.5f);
}

TEST_F(STCameraMovementTest, FollowsWithDampingAndKeepsTheViewInsideItsBorder) {
    MoveHero({6, 0, 0});
    Step(1, DT);
    const float afterOne = follow->transform().position().x;
    EXPECT_GT(afterOne, 0);
    EXPECT_LT(afterOne, 1) << "damped, not snapped";
    Seconds(2);
    EXPECT_NEAR(follow->transform().position().x, 6, 0.01);
    EXPECT_NEAR(Shown().x, 6, 0.01);

    // The rig's border spans x -30..30 and y -12..12.
    const Rect border{-30, -12, 60, 24};
    // The hero goes beyond each side in turn and last beyond a corner. The two checks after the
    // loop depend on that last position, (80, -40).
    for (Vec3 far : {Vec3{100, 0, 0}, Vec3{-100, 0, 0}, Vec3{0, 50, 0}, Vec3{0, -50, 0}, Vec3{80, -40, 0}}) {
        SCOPED_TRACE(far.x + far.y);
        MoveHero(far);
        // Every one of the 240 frames is checked, not just the resting place, because damping
        // across the level could carry the view over the border on the way.
        for (int i = 0; i < 240; ++i) {
            Step(1, DT);
            const Rect view = camera->ViewRect();
            ASSERT_GE(view.x, border.x - 1e-3);
            ASSERT_LE(view.xMax(), border.xMax() + 1e-3);
            ASSERT_GE(view.y, border.y - 1e-3);
            ASSERT_LE(view.yMax(), border.yMax() + 1e-3);
        }
    }
    // The centre can come no closer to an edge than half the view: 30 - 9.6 = 20.4 in x and -12 +
    // 5.4 = -6.6 in y.
    EXPECT_NEAR(Shown().x, 30 - HALF_WIDTH, 1e-3) << "pressed against the east edge";
    EXPECT_NEAR(Shown().y, -12 + LENS, 1e-3) << "and the floor";
}

TEST_F(STCameraMovementTest, ShakesRunOnRealTimeAndEndOnTimeAtTimeScaleZero) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        float seconds;
        ImpulseShape shape;
    };
    // The order of the cases is part of the test: the custom shake sets no shape and is expected
    // to keep the Rumble that the vibrate case before it left behind.
    const std::vector<Case> cases = {
        {"strong", [] { GameController::ShakeCamera(); }, 0.2f, ImpulseShape::Explosion},
        {"weak", [] { GameController::ShakeCameraWeak(); }, 0.2f, ImpulseShape::Explosion},
        {"vibrate", [] { GameController::VibrateCamera(1); }, 0.1f, ImpulseShape::Rumble},
        {"custom keeps the shape before it",
         [] {
             GameController::VibrateCustom({0.4f, 0.4f, 0}, 0.4f);
         },
         0.4f, ImpulseShape::Rumble},
        {"vertical", [] { GameController::VibrateCameraY(); }, 0.5f, ImpulseShape::Explosion},
    };
    // Held through all the cases, so game time stands still and only a shake running on real time
    // can progress and end.
    TimeScale::PauseToken pause = TimeScale::Pause(PauseReason::PausePanel);
    Step(1, DT);
    // Hero and follow target are at rest, so any later distance from this position comes from the
    // shake.
    const Vec3 rest = Shown();
    auto* shaker = scene().Find("gameplay-camera/camera-shaker")->GetComponent<ImpulseSource>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.raise();
        EXPECT_EQ(shaker->shape, c.shape);
        EXPECT_FLOAT_EQ(shaker->impulseDuration, c.seconds);
        float moved = 0;
        // A shake of 0.2 s lasts 12 frames. It must be active for the first 11 and gone after two
        // more, which leaves one frame of tolerance around the exact end.
        const int frames = int(std::lround(c.seconds / DT));
        for (int i = 0; i < frames - 1; ++i) {
            Step(1, DT);
            moved = std::max(moved, (Shown() - rest).Magnitude());
            ASSERT_EQ(ImpulseManager::ActiveCount(), 1u) << "frame " << i;
        }
        EXPECT_GT(moved, 0.001f);
        Step(2, DT);
        EXPECT_EQ(ImpulseManager::ActiveCount(), 0u);
        // Compared exactly: the shake is an offset on top of the camera position, and nothing of
        // it may remain once it ends.
        EXPECT_EQ(Shown(), rest);
    }
    GameController::ShakeCamera();
    // No frame is stepped before the check, so the shakes must be cleared within the call itself.
    GameController::loadSavePointEvent.Raise(std::nullopt);
    EXPECT_EQ(ImpulseManager::ActiveCount(), 0u) << "a revival clears the shakes";

    // The looping shake of a boss keeps emitting for its time (game time), then lets the last one fade.
    pause.Release();
    Seconds(0.5f);
    // The loop counts game time, so the pause has to be released before it is started.
    GameController::ShakeCameraLoop(1);
    size_t most = 0;
    for (int i = 0; i < 60; ++i) {
        Step(1, DT);
        // The highest count is kept because a single frame may fall between two impulses of the
        // loop.
        most = std::max(most, ImpulseManager::ActiveCount());
    }
    EXPECT_GE(most, 1u);
    Seconds(3);
    EXPECT_EQ(ImpulseManager::ActiveCount(), 0u);
}

TEST_F(STCameraMovementTest, ZoomsAtOnceOrOverTimeAndASecondZoomStartsFromTheCurrentLens) {
    EXPECT_FLOAT_EQ(vcam->lensOrthographicSize, LENS);
    auto* sky = scene().Find("gameplay-camera/background/sky")->GetComponent<BackgroundParallax>();
    // A duration of 0 must take effect within the call: lens and background scale are read with no
    // frame in between.
    GameController::ZoomCamera(1.5f, 0);
    EXPECT_FLOAT_EQ(vcam->lensOrthographicSize, LENS * 1.5f);
    EXPECT_FLOAT_EQ(sky->transform().localScale().y, 1.5f) << "the fitted layer follows the lens";
    EXPECT_TRUE(movement->zoomed());

    // Half of the way from 1.5 back to 1 is 1.25, a lens of 6.75.
    GameController::ZoomCamera(1, 2);
    Seconds(1);
    EXPECT_NEAR(vcam->lensOrthographicSize, LENS * 1.25f, 0.05);
    // Starts while the zoom before it is still running. Half way from 1.25 to 2 is 1.625, a lens
    // of 8.775; starting from the old goal of 1 would give 8.1, outside the tolerance.
    GameController::ZoomCamera(2, 1);
    Seconds(0.5f);
    EXPECT_NEAR(vcam->lensOrthographicSize, (LENS * 1.25f + LENS * 2) / 2, 0.1);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(vcam->lensOrthographicSize, LENS * 2);
    EXPECT_NEAR(movement->currentParallaxSize(), LENS * 2, 1e-4);
    // The zoom changes the lens of the virtual camera; the real camera is checked after a further
    // frame, in which it takes that lens over.
    Step(1, DT);
    EXPECT_NEAR(camera->orthographicSize, LENS * 2, 1e-4);
}

TEST_F(STCameraMovementTest, ABlendBackToGameplayRestoresTheZoomItInterrupted) {
    // Zooming back out and zooming in, each cut short half way by a showcase camera.
    struct Case {
        const char* name;
        // Both cases pass the factor 1.25 after one of their two seconds, so they share the
        // expected interrupted lens of 6.75 while their goals differ.
        float from, to;
    } cases[] = {{"zoom back to 1", 1.5f, 1}, {"zoom in", 1, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameController::ZoomCamera(c.from, 0);
        GameController::ZoomCamera(c.to, 2);
        Seconds(1);
        GameObject* showcase = scene().CreateObject("showcase");
        auto* show = showcase->AddComponent<VirtualCamera>();
        // The higher priority makes the brain blend from the follow camera to this one.
        show->priority = 20;
        show->lensOrthographicSize = 8;
        Step(1, DT); // ...when a showcase camera cuts in
        const float stuck = vcam->lensOrthographicSize;
        EXPECT_NEAR(stuck, LENS * 1.25f, 0.05);
        // Half of a blend lasting one second: about (6.75 + 8) / 2 = 7.375 for the parallax
        // layers.
        Seconds(0.5f);
        EXPECT_NEAR(movement->currentParallaxSize(), stuck + (8 - stuck) / 2, 0.05)
            << "the layers follow the blend";
        // By now the interrupted zoom would have run out its two seconds. An unchanged lens shows
        // that it was halted and did not go on unseen behind the showcase camera.
        Seconds(1);
        EXPECT_FLOAT_EQ(vcam->lensOrthographicSize, stuck) << "the gameplay lens waits";

        showcase->SetActive(false);
        Seconds(1.05f); // the blend back
        // The wait goes on past the end of the blend, because the lens is checked against the
        // requested zoom and not against the value where it was held.
        Seconds(0.3f);
        EXPECT_NEAR(vcam->lensOrthographicSize, LENS * c.to, 1e-4)
            << "the zoom asked for, not the lens the cut left";
        EXPECT_NEAR(camera->orthographicSize, LENS * c.to, 1e-4);
        // Destruction is deferred, so one frame is stepped to remove the object before the next
        // case creates another of the same name.
        Destroy(showcase);
        Step(1, DT);
    }
}

TEST_F(STCameraMovementTest, TheZoneEnteredFirstSetsTheOffsetUntilItIsLeft) {
    // Returns the zone as a reference to its base type, the form in which zones are handed to the
    // camera.
    auto zone = [this](const char* name, Vec2 offset) {
        auto* z = scene().CreateObject(name)->AddComponent<OffsetZone>();
        z->offset = offset;
        return Ref<Component>(z);
    };
    const Ref<Component> a = zone("a", {3, 2}), b = zone("b", {-2, 4});
    auto offset = [this] { return vcam->followOffset; };
    const Vec3 base = offset();
    EXPECT_EQ(base, (Vec3{0, 1.5f, -10}));

    GameController::ChangeCameraOffset(a, true);
    Seconds(2.05f);
    EXPECT_EQ(offset(), (Vec3{3, 2, -10}));
    // A zone entered second is remembered but does not take over; a full second later the offset
    // is still that of A.
    GameController::ChangeCameraOffset(b, true);
    Seconds(1);
    EXPECT_EQ(offset(), (Vec3{3, 2, -10})) << "inside A and B: A stays";
    // Leaving A hands over to B, which is still occupied, instead of returning to the base offset.
    // The z of -10 stays untouched throughout, since zones supply only x and y.
    GameController::ChangeCameraOffset(a, false);
    Seconds(2.05f);
    EXPECT_EQ(offset(), (Vec3{-2, 4, -10}));
    GameController::ChangeCameraOffset(b, false);
    // With no zone left the offset returns to base, and one second catches it under way, with y
    // between 4 and 1.5.
    Seconds(1);
    const Vec3 halfway = offset();
    EXPECT_GT(halfway.y, base.y);
    EXPECT_LT(halfway.y, 4);
    GameController::ChangeCameraOffset(a, true); // back into A while returning
    Step(1, DT);
    EXPECT_GT(offset().x, halfway.x) << "from where the return left it, towards A";
    // One frame may move the offset only slightly. A snap to A's x of 3 would break this bound, so
    // the new move has to start from the interrupted value.
    EXPECT_LT(offset().x, halfway.x + 0.2f);
    Seconds(2.05f);
    EXPECT_EQ(offset(), (Vec3{3, 2, -10}));
    GameController::ChangeCameraOffset(a, false);
    Seconds(2.05f);
    EXPECT_EQ(offset(), base);
}

TEST_F(STCameraMovementTest, RevivalMovesTheBorderFourFramesAfterHalfASecondWhenTheSavePointIsElsewhere) {
    // The loaded level's borders replace the rig's stand-in.
    BoxCollider2D* home = MakeBorder("camera-border-home", {-5, 0}, {50, 24});
    BoxCollider2D* east = MakeBorder("camera-border-east", {130, 0}, {60, 24});
    // The first argument is the default border, the list holds the candidates. Home spans x
    // -30..20 and east 100..160, with a gap between them, so each position used below lies in
    // exactly one.
    movement->SetBorders(home, {home, east});
    // Creates the game info that the loop writes the save point into.
    MainModel::InitGameInfo(0, 0, PlayMode::Normal);
    int buffs = 0;
    Listen(GameController::buffHeartEvent, [&](Vec2) { ++buffs; });

    // The first save point lies in the current home border and must leave the confiner alone; the
    // second lies in the east border and forces a change.
    for (Vec2 savePoint : {Vec2{10, 0}, Vec2{120, 0}}) {
        SCOPED_TRACE(savePoint.x);
        buffs = 0;
        MainModel::gameInfo->savePoint = savePoint;
        GameController::updateRevivalCameraEvent.Raise({savePoint.x, savePoint.y, 0});
        // The vertical target is set within the call and does not wait for the half second.
        EXPECT_FLOAT_EQ(movement->targetY(), savePoint.y);
        // 29 frames are just short of 0.5 s and the next one completes it, so the heart event is
        // pinned to frame 30 exactly.
        Step(29, DT);
        EXPECT_EQ(buffs, 0);
        Step(1, DT);
        EXPECT_EQ(buffs, 1) << "0.5 s later in any case";
        const bool moves = savePoint.x > 100;
        // Three frames after the heart event the shape is already replaced and the confiner is
        // off; the fourth frame switches it on again. When no move is needed it stays on with the
        // old centre of -5.
        Step(3, DT);
        EXPECT_EQ(confiner->enabled(), !moves) << "switched off for one frame while the shape changes";
        EXPECT_EQ(confiner->Shape()->center().x, moves ? 130.f : -5.f);
        Step(1, DT);
        EXPECT_TRUE(confiner->enabled());
    }
    // A teleport to the home area takes the home border back (the level's default), the same way.
    GameController::maskTeleClosedEvent.Raise({5, 0, 0});
    // A teleport has no half second of waiting, so four frames are enough for the same exchange.
    Step(4, DT);
    EXPECT_EQ(confiner->Shape()->center().x, -5.f);
    EXPECT_TRUE(confiner->enabled());
}

TEST_F(STCameraMovementTest, ThemeSwapCatchesUpAtOnceCrossFadesAndASeasonWithoutTemplateChangesNothing) {
    // With the confiner on, the view would stop at x 20.4 and not reach the hero at 500.
    confiner->SetEnabled(false); // the far east of the level, past the rig's border
    MoveHero({500, 0, 0});
    // Moving the follow target along with the hero skips the damping, so two frames are enough to
    // arrive.
    follow->transform().SetPosition({500, 0, 0});
    Step(2, DT);
    ASSERT_NEAR(Shown().x, 500, 1e-3);
    GameObject* spring = scene().Find("gameplay-camera/background");

    // The checks that follow run before any frame is stepped: the new background is already in
    // place and invisible, and the old one is kept as the fading one with sorting order -2.
    GameController::ChangeBackground(Season::Summer, 1);
    GameObject* summer = scene().Find("gameplay-camera/background-summer");
    ASSERT_NE(summer, nullptr);
    EXPECT_EQ(movement->fakeBackground(), spring);
    EXPECT_EQ(spring->GetComponent<SortingGroup>()->sortingOrder, -2);
    for (const auto& layer : movement->parallaxes()) {
        SCOPED_TRACE(layer->gameObject().name());
        // The distance the camera has gained on a layer: 250 for an effect of 0.5 at x 500. It
        // must lie within half a view of the layer's start, or the new background would show a gap
        // until its layers had wrapped far enough.
        const float d = 500 * (1 - layer->m_parallaxEffect);
        EXPECT_LE(std::abs(d - layer->startPosX()), HALF_WIDTH) << "in range within the call";
        EXPECT_EQ(layer->renderers.front()->color.a, 0.f);
    }
    Seconds(0.5f);
    const float alpha = movement->parallaxes().front()->renderers.front()->color.a;
    EXPECT_GT(alpha, 0.f);
    EXPECT_LT(alpha, 1.f);
    // The old background must survive until the fade is over, or the half transparent new one
    // would have nothing behind it.
    EXPECT_FALSE(spring->IsPendingDestroy());
    // The total is now 1.1 s, past the one second fade, so the old background has been let go.
    Seconds(0.6f);
    EXPECT_EQ(movement->fakeBackground(), nullptr);
    const auto* skySprite = summer->Find("sky/bg-summer-sky")->GetComponent<SpriteRenderer>();
    // The designer's tint is white: the sky's picture carries its colours.
    EXPECT_EQ(skySprite->color, (Color{1, 1, 1, 1})) << "the designer colour comes back whole";

    LogCapture log;
    // SetUp gave Winter no background, so the request is refused with a warning. Summer stays at
    // full alpha and no fade is begun.
    GameController::ChangeBackground(Season::Winter, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "no background template for season Winter"));
    EXPECT_EQ(movement->fakeBackground(), nullptr);
    EXPECT_EQ(scene().Find("gameplay-camera/background-summer"), summer);
    EXPECT_EQ(skySprite->color.a, 1.f);
}

TEST_F(STCameraMovementTest, WeatherLoopsStartOncePerKindAndTheTintFollowsTheZones) {
    auto* near =
        scene().Find("gameplay-camera/background/near/bg-spring-near-0")->GetComponent<SpriteRenderer>();
    // Taken before any weather, as the reference for both the tinted and the restored colour.
    const Color designer = near->color;
    struct Case {
        Weather weather;
        std::function<GameObject*()> loop;
    };
    const Case cases[] = {{Weather::Rain, [this] { return movement->soundRain(); }},
                          {Weather::Windy, [this] { return movement->soundWind(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.weather));
        GameController::UpdateWeather(c.weather, true);
        GameObject* loop = c.loop();
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(near->color, designer * STCameraMovement::WEATHER_TINT);
        // Entering again while the loop plays must return the same object, not start a second
        // sound on top of it.
        GameController::UpdateWeather(c.weather, true); // a second zone of the same kind
        EXPECT_EQ(c.loop(), loop);
        GameController::UpdateWeather(c.weather, false); // leaving either zone
        EXPECT_EQ(c.loop(), nullptr);
        // The old pointer can still be read because destruction is deferred to a later moment in
        // the frame.
        EXPECT_TRUE(loop->IsPendingDestroy());
        EXPECT_EQ(near->color, designer);
    }
    GameController::UpdateWeather(Weather::Rain, true);
    GameController::UpdateWeather(Weather::Windy, true);
    GameController::Finish({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(movement->soundRain(), nullptr);
    EXPECT_EQ(movement->soundWind(), nullptr);
    // Rain and wind were both on, yet the colour is the designer's times one tint. A second kind
    // of weather does not darken it further.
    EXPECT_EQ(near->color, designer * STCameraMovement::WEATHER_TINT)
        << "the end of the level keeps the tint";
}

TEST(BackgroundParallaxTest, LayersFollowTheirShareOfTheCameraAndWrapByWholeLengths) {
    Engine::ResetForTests();
    struct Case {
        float effect;
        float travel; // camera x reached in steps of 0.5
        int wraps;
    };
    // Wrap length 12 (a 4-metre sprite), half view width 9.6.
    const Case cases[] = {{1, 200, 0}, {0, 120, 10}, {0.5f, 120, 5}, {0, -60, 5}};
    // A layer wraps when the camera has gained more than 9.6 on its start. At effect 0 that
    // happens at 9.6, 21.6, 33.6 and so on, ten times up to 120; at 0.5 the gain is only 60, hence
    // five; at 1 the layer keeps pace and does not wrap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        GameObject* g = Scene::Get().CreateObject("layer");
        auto* layer = g->AddComponent<BackgroundParallax>();
        layer->m_parallaxEffect = c.effect;
        layer->m_pivot = SpritePivot::Bot;
        auto* sprite = Scene::Get().CreateObject("tile", g)->AddComponent<SpriteRenderer>();
        sprite->size = {4, 3};
        // Init measures the layer, so the sprite and its size must be there first. The length
        // comes out as three sprite widths, 3 * 4 = 12.
        layer->Init({0, 0});
        ASSERT_FLOAT_EQ(layer->length(), 12);
        int wraps = 0;
        const float step = c.travel > 0 ? 0.5f : -0.5f;
        // Steps of 0.5 are exact in binary, so x reaches the end of the travel without rounding
        // and the last position is included.
        for (float x = 0; std::abs(x) <= std::abs(c.travel); x += step) {
            const float before = layer->startPosX();
            const bool wrapped = layer->Execute(LENS, HALF_WIDTH, {x, 1, -10});
            // The position is computed from the start as it was before the call, so a wrap shows
            // only in the next frame. With the bottom pivot the layer sits on the lower edge of
            // the view, 1 - 5.4, and one unit in front of the camera, at z -9.
            EXPECT_EQ(g->transform().position(), (Vec3{before + x * c.effect, 1 - LENS, -9}));
            wraps += wrapped;
            if (wrapped) {
                EXPECT_FLOAT_EQ(std::abs(layer->startPosX() - before), 12);
            }
        }
        EXPECT_EQ(wraps, c.wraps);
        // Removed at once and not at the end of a frame, because this loop steps no frames.
        Scene::Get().DestroyImmediate(g);
    }

    // A jump of the camera (a teleport) wraps once per step until the layer is in range again.
    GameObject* g = Scene::Get().CreateObject("layer");
    auto* layer = g->AddComponent<BackgroundParallax>();
    layer->m_parallaxEffect = 0;
    Scene::Get().CreateObject("tile", g)->AddComponent<SpriteRenderer>()->size = {4, 3};
    layer->Init({0, 0});
    int steps = 0;
    // Each true result is one wrap of 12. Eight of them move the start to 96, which leaves a
    // distance of 4; after seven it would be 84 and 16 away, still outside 9.6.
    while (layer->Execute(LENS, HALF_WIDTH, {100, 0, -10}))
        ++steps;
    EXPECT_EQ(steps, 8);
    EXPECT_LE(std::abs(100 - layer->startPosX()), HALF_WIDTH);
    Engine::ResetForTests();
}
