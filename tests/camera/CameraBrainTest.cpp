/*
 * Steps a camera brain through fixed frames and checks which virtual camera it makes live and how
 * the picture travels from one to the next. The fixture builds one tagged main camera with the
 * brain on the same object; each test adds virtual cameras, steps, and reads the result back from
 * the main camera's transform and lens. Changes to priority, activation or position show only
 * after a step, so each check follows one. A blend's first frame still shows its starting view,
 * which is why many step counts are one more than the blend time suggests.
 */
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/device/Device.h"
#include "platform/scene/Scene.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/TimelineSystem.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// A blend of 1 s takes 16 of these steps and one of 0.25 s takes 4.
constexpr float DT = 0.0625f; // exact in binary, so blend fractions compare exactly

// Moves its object in LateUpdate, as the game's own follow smoothing does.
class LateMover : public Component {
public:
    Vec3 step{1, 0, 0};
    // Runs after the ordinary updates of the frame, so a camera that read its target too early
    // would be one step behind.
    void LateUpdate(float) override { transform().SetPosition(transform().position() + step); }
};

class CameraBrainTest : public EngineFixture {
protected:
    // The brain is made here, before anything a test creates, so objects added later also run
    // their late updates after it. The following test depends on that order.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterCameraComponents();
        CameraSystem::Install();
        Device::SetScreenSize(1600, 900);
        GameObject* g = CreateObject("main");
        g->SetTag(Camera::MAIN_CAMERA_TAG);
        g->transform().SetPosition({0, 0, -10});
        camera = g->AddComponent<Camera>();
        brain = g->AddComponent<CameraBrain>();
    }
    // The screen size is global state and would otherwise carry over into the next test.
    void TearDown() override {
        Device::ResetForTests();
        EngineFixture::TearDown();
    }
    // The object is active at once, so the order of these calls is also the order of activation,
    // which decides between equal priorities.
    VirtualCamera* MakeVcam(const char* name, int priority, Vec3 position, float lens = 5) {
        GameObject* g = CreateObject(name);
        g->transform().SetPosition(position);
        auto* v = g->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->lensOrthographicSize = lens;
        return v;
    }
    Vec3 Shown() const { return camera->transform().position(); }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};
} // namespace

TEST_F(CameraBrainTest, LiveCameraIsTheHighestPriorityThenTheMostRecentlyActivated) {
    // With no blend, one step is enough for each change to show in full.
    brain->SetDefaultBlendTime(0);
    VirtualCamera* a = MakeVcam("a", 10, {1, 0, -10});
    VirtualCamera* b = MakeVcam("b", 10, {2, 0, -10});
    VirtualCamera* c = MakeVcam("c", 5, {3, 0, -10});
    struct Stepping {
        const char* action;
        std::function<void()> apply;
        VirtualCamera* expected;
    } steps[] = {
        {"equal priorities: the later activation wins", [] {}, b},
        {"b off: a", [&] { b->gameObject().SetActive(false); }, a},
        {"b back on: b is the most recent", [&] { b->gameObject().SetActive(true); }, b},
        {"a re-enabled: now a is the most recent", [&] { a->SetEnabled(false), a->SetEnabled(true); }, a},
        {"a higher priority wins over recency", [&] { c->priority = 11; }, c},
        {"a disabled component is no candidate", [&] { c->SetEnabled(false); }, a},
        {"destroyed: the next best", [&] { Destroy(&a->gameObject()); }, b},
    };
    // The steps build on each other and can't be reordered. When c drops out, a wins over b only
    // because a was re-enabled after b; destroying a then leaves b.
    for (auto& s : steps) {
        s.apply();
        Step(1, DT);
        EXPECT_EQ(brain->ActiveVirtualCamera(), s.expected) << s.action;
        EXPECT_EQ(Shown(), s.expected->State().position) << s.action << ": blend time 0 cuts";
        EXPECT_FALSE(brain->IsBlending()) << s.action;
    }
}

TEST_F(CameraBrainTest, BlendLastsItsBlendTimeAndInterpolatesPositionAndLensLinearly) {
    brain->SetDefaultBlendTime(1);
    VirtualCamera* a = MakeVcam("a", 10, {0, 0, -10}, 5);
    Step(1, DT);
    EXPECT_EQ(Shown(), (Vec3{0, 0, -10}));
    EXPECT_FALSE(brain->IsBlending()) << "the first live camera cuts";

    // The distances suit 16 steps: each frame adds 1 to x, 0.5 to y and 0.25 to the lens, all
    // exact in binary, so positions can be compared for equality.
    VirtualCamera* b = MakeVcam("b", 20, {16, 8, -10}, 9);
    Step(1, DT);
    ASSERT_TRUE(brain->IsBlending());
    EXPECT_FLOAT_EQ(brain->ActiveBlendDuration(), 1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_TRUE(brain->IsLive(*a)) << "the outgoing camera stays live while blending";
    EXPECT_EQ(Shown(), (Vec3{0, 0, -10})) << "the blend's first frame shows where it starts";
    // At k = 8, t is 0.5 and the view is at (8, 4) with a lens of 7. The loop stops at 15 because
    // the next step ends the blend.
    for (int k = 1; k < 16; ++k) {
        Step(1, DT);
        float t = float(k) / 16;
        ASSERT_TRUE(brain->IsBlending()) << k;
        EXPECT_EQ(Shown(), (Vec3{16 * t, 8 * t, -10})) << k;
        EXPECT_FLOAT_EQ(camera->orthographicSize, 5 + 4 * t) << k;
    }
    Step(1, DT);
    EXPECT_FALSE(brain->IsBlending()) << "ends after exactly one second of game time";
    EXPECT_FLOAT_EQ(brain->ActiveBlendDuration(), 0);
    EXPECT_EQ(Shown(), (Vec3{16, 8, -10}));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 9);
    EXPECT_FALSE(brain->IsLive(*a));
}

TEST_F(CameraBrainTest, BlendTimeComesFromTheIncomingCameraOrTheDefaultAndZeroCuts) {
    // A negative blendIn falls back to the default, while 0 is a real value and cuts even when the
    // default is 1. The frame count is the chosen time times 16: 0.5 s gives 8.
    struct Case {
        float defaultBlend, blendIn;
        int blendFrames; // frames that show a blend, its start frame included
    } cases[] = {{1, -1, 16}, {1, 0.5f, 8}, {0.25f, -1, 4}, {1, 0, 0}, {0, -1, 0}};
    for (const Case& c : cases) {
        brain->SetDefaultBlendTime(c.defaultBlend);
        VirtualCamera* from = MakeVcam("from", 50, {0, 0, -10});
        // Makes the first camera live before the second exists, so the frames counted below belong
        // to the change between the two.
        Step(1, DT);
        VirtualCamera* to = MakeVcam("to", 60, {32, 0, -10});
        to->blendInTime = c.blendIn;
        int blending = 0;
        // 40 frames outlast the longest blend of 16, so the count is complete and the final view
        // has settled.
        for (int i = 0; i < 40; ++i) {
            Step(1, DT);
            if (brain->IsBlending())
                ++blending;
        }
        EXPECT_EQ(blending, c.blendFrames) << c.defaultBlend << " / " << c.blendIn;
        EXPECT_EQ(Shown(), (Vec3{32, 0, -10}));
        Destroy(&from->gameObject());
        Destroy(&to->gameObject());
        Step(1, DT);
    }
}

TEST_F(CameraBrainTest, ActivationIsAnnouncedAtBlendStartBeforeTheFirstBlendedFrame) {
    brain->SetDefaultBlendTime(1);
    struct Heard {
        std::string to, from;
        bool blending;
        Vec3 shownAtThatMoment;
    };
    std::vector<Heard> heard;
    // The handler reads the brain and the main camera while the event is being raised, which later
    // checks could not recover. Either camera may be null, as the outgoing one is on the first
    // activation, so names are read only after a test.
    auto sub = brain->onCameraActivated.Add([&](Ref<VirtualCamera> to, Ref<VirtualCamera> from) {
        heard.push_back({to ? to->gameObject().name() : "", from ? from->gameObject().name() : "",
                         brain->IsBlending(), Shown()});
    });
    MakeVcam("a", 10, {0, 0, -10});
    Step(1, DT);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].to, "a");
    EXPECT_EQ(heard[0].from, "") << "nothing was live before";

    MakeVcam("b", 20, {16, 0, -10});
    // Three steps instead of one, so an event raised again on every blended frame would be
    // counted.
    Step(3, DT);
    ASSERT_EQ(heard.size(), 2u) << "raised once per change";
    EXPECT_EQ(heard[1].to, "b");
    EXPECT_EQ(heard[1].from, "a");
    EXPECT_TRUE(heard[1].blending) << "the blend has begun";
    EXPECT_EQ(heard[1].shownAtThatMoment, (Vec3{0, 0, -10})) << "no blended frame shown yet";
}

TEST_F(CameraBrainTest, AnInterruptedBlendStartsFromTheBlendedState) {
    brain->SetDefaultBlendTime(1);
    MakeVcam("a", 10, {0, 0, -10});
    Step(1, DT);
    VirtualCamera* b = MakeVcam("b", 20, {16, 0, -10});
    // One step to start the blend and 8 to reach t = 8/16, which puts x at 8.
    Step(1 + 8, DT); // half way
    EXPECT_EQ(Shown(), (Vec3{8, 0, -10}));
    // c has the same x as the interrupted view, so only y should move. A blend that began at a or
    // b would show at once as x = 0 or 16.
    VirtualCamera* c = MakeVcam("c", 30, {8, 16, -10});
    Step(1, DT);
    EXPECT_EQ(Shown(), (Vec3{8, 0, -10})) << "no jump back to a or on to b";
    Step(4, DT);
    EXPECT_EQ(Shown(), (Vec3{8, 4, -10}));
    // b is switched off while the blend it took part in still shapes the picture. The 4 steps
    // already taken and these 12 make 16, so the blend must end on time at c.
    b->gameObject().SetActive(false);
    Step(12, DT);
    EXPECT_EQ(brain->ActiveVirtualCamera(), c) << "deactivating an older candidate changes nothing";
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), (Vec3{8, 16, -10}));
}

TEST_F(CameraBrainTest, EveryCameraKeepsFollowingDuringTheBlendAndLateMovesShowTheSameFrame) {
    brain->SetDefaultBlendTime(1);
    GameObject* targetA = CreateObject("heroTarget");
    targetA->AddComponent<LateMover>()->step = {1, 0,
                                                0}; // created after the brain: its late update runs later
    VirtualCamera* a = MakeVcam("a", 10, {});
    a->SetFollow(targetA);
    // The offset is added to the target's position: a target at (1, 0, 0) puts the camera at (1,
    // 2, -10).
    a->followOffset = {0, 2, -10};
    Step(1, DT);
    EXPECT_EQ(Shown(), (Vec3{1, 2, -10})) << "this frame's late move is already seen";
    EXPECT_EQ(a->transform().position(), (Vec3{1, 2, -10})) << "a following camera sits on its target";

    GameObject* targetB = CreateObject("bossTarget");
    targetB->transform().SetPosition({100, 0, 0});
    VirtualCamera* b = MakeVcam("b", 20, {});
    // No offset is set here, yet z stays at -10 halfway through the blend, so the default offset
    // keeps the camera 10 in front of its target.
    b->SetFollow(targetB);
    Step(1, DT); // a at x = 2
    EXPECT_EQ(Shown(), (Vec3{2, 2, -10}));
    // Halfway between 10 and 100 is 55. If the outgoing camera had frozen at x = 2 when the blend
    // began, the view would be at 51.
    Step(8, DT); // a at x = 10, half way to b
    EXPECT_EQ(Shown(), (Vec3{(10 + 100) / 2.f, 1, -10}));
}

TEST_F(CameraBrainTest, ATimelineActivationTrackHandsTheViewToAVirtualCameraForItsClip) {
    RegisterTimelineComponents();
    TimelineSystem::Install();
    brain->SetDefaultBlendTime(0.25f);
    MakeVcam("level", 10, {0, 0, -10});
    GameObject* cutscene = CreateObject("cutscene");
    GameObject* bossCam = CreateObject("boss-cam", cutscene);
    bossCam->transform().SetPosition({40, 0, -10});
    bossCam->AddComponent<VirtualCamera>()->priority = 30;
    // Inactive until the clip starts; otherwise its priority of 30 would beat the level camera
    // from the first step.
    bossCam->SetActive(false);
    auto* director = cutscene->AddComponent<PlayableDirector>();
    // The timeline lasts 2 s but the clip ends at 1.5 s, so it is the end of the clip that gives
    // the view back, not the end of the timeline.
    director->SetAsset(TimelineAsset::FromText(R"({"duration": 2, "tracks": [{"type": "activation",
        "binding": "boss-cam", "clips": [{"start": 0.5, "duration": 1}]}]})",
                                               "boss.json"));
    int activations = 0;
    auto sub = brain->onCameraActivated.Add([&](Ref<VirtualCamera>, Ref<VirtualCamera>) { ++activations; });
    Step(1, DT);
    director->Play();
    Step(8, DT); // t = 0.5: the clip starts and the brain sees it in the same frame
    EXPECT_EQ(brain->ActiveVirtualCamera(), bossCam->GetComponent<VirtualCamera>());
    EXPECT_TRUE(brain->IsBlending());
    // The quarter-second blend began in the step that started the clip, so 4 more steps finish it
    // at t = 0.75.
    Step(4, DT);
    EXPECT_EQ(Shown(), (Vec3{40, 0, -10}));
    Step(12, DT); // t = 1.5: the clip ends, the level camera is live again
    EXPECT_FALSE(bossCam->activeSelf());
    EXPECT_EQ(brain->ActiveVirtualCamera()->gameObject().name(), "level");
    // The level camera at the start, the boss camera at 0.5 s and the level camera again at 1.5 s.
    EXPECT_EQ(activations, 3);
}
