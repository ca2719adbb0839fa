// The order of one frame as game code sees it: the start pass, the fixed steps with their clock, the world
// step, after-step routines, Update, frame-phase routines; and the frame-time clamp that bounds all of it.
#include <string>
#include <vector>

#include "physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;

namespace {

// Records the frame's phases as it sees them, with the physics tick and the clock at each.
class PhaseProbe : public Component {
public:
    static std::vector<std::string>& Trace() {
        static std::vector<std::string> trace;
        return trace;
    }
    void Start() override {
        Add("start");
        StartCoroutine(AfterSteps());
        StartCoroutine(EveryFrame());
    }
    void FixedUpdate(float dt) override {
        ++fixedSteps;
        fixedClockOk = fixedClockOk && dt == Time::kFixedStep && Time::deltaTime() == Time::kFixedStep;
        Add("fixed");
    }
    void Update(float) override { Add("update"); }

    int fixedSteps = 0;
    bool fixedClockOk = true;
    std::vector<uint64_t> wakeTicks; // the world's tick seen at each after-step wake

private:
    Routine AfterSteps() {
        for (;;) {
            co_await AfterPhysicsStep();
            wakeTicks.push_back(PhysicsWorld::Get().tick());
            Add("after-step");
        }
    }
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame();
            Add("frame-phase");
        }
    }
    void Add(const char* what) { Trace().push_back(what); }
};

class FrameLoopTest : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        PhaseProbe::Trace().clear();
    }
    static size_t IndexOf(const std::vector<std::string>& trace, const std::string& what, size_t from = 0) {
        for (size_t i = from; i < trace.size(); ++i)
            if (trace[i] == what)
                return i;
        return trace.size();
    }
};

} // namespace

TEST_F(FrameLoopTest, OneFrameRunsItsPhasesInOrderWithinTheClamp) {
    struct Case {
        float frame; // real seconds the frame took
        SimulationMode2D mode;
        float expectedDelta;    // Time::deltaTime() in Update
        int expectedFixed;      // fixed steps in the frame
        int expectedWorldSteps; // times the physics world moved
    };
    const Case cases[] = {
        {1.f / 60.f, SimulationMode2D::FixedStep, 1.f / 60.f, 0, 0},
        {0.1f, SimulationMode2D::FixedStep, 0.1f, 5, 5},
        {0.5f, SimulationMode2D::FixedStep, 0.1f, 5, 5}, // clamped: a stall never moves the game further
        {1.f / 60.f, SimulationMode2D::PerFrame, 1.f / 60.f, 0, 1},
        {0.1f, SimulationMode2D::PerFrame, 0.1f, 5, 1},
        {0.5f, SimulationMode2D::PerFrame, 0.1f, 5, 1},
    };
    for (const Case& c : cases) {
        const std::string label =
            std::to_string(c.frame) + (c.mode == SimulationMode2D::PerFrame ? " per-frame" : " fixed");
        Engine::ResetForTests();
        RegisterPhysicsComponents();
        PhaseProbe::Trace().clear();
        Physics2D::SetSimulationMode(c.mode);
        Box("ball", {0, 0}, {1, 1}, BodyType::Dynamic);
        auto* probe = scene().CreateObject("probe")->AddComponent<PhaseProbe>();
        float updateDelta = -1;
        struct DeltaReader : Component {
            float* out = nullptr;
            void Update(float) override { *out = Time::deltaTime(); }
        };
        scene().CreateObject("reader")->AddComponent<DeltaReader>()->out = &updateDelta;

        Step(1, c.frame);
        const auto& trace = PhaseProbe::Trace();
        EXPECT_NEAR(updateDelta, c.expectedDelta, 1e-6) << label;
        EXPECT_EQ(probe->fixedSteps, c.expectedFixed) << label;
        EXPECT_TRUE(probe->fixedClockOk) << "deltaTime() inside a fixed step is the step: " << label;
        EXPECT_EQ(PhysicsWorld::Get().tick(), uint64_t(c.expectedWorldSteps)) << label;
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.front(), "start") << "the start pass runs before the fixed steps: " << label;

        // After-step routines wake once per step that moved the world, and see it moved.
        std::vector<uint64_t> expectedTicks;
        for (int i = 1; i <= c.expectedWorldSteps; ++i)
            expectedTicks.push_back(uint64_t(i));
        EXPECT_EQ(probe->wakeTicks, expectedTicks) << label;

        // The next frame: frame-phase routines resume after every Update of the frame.
        PhaseProbe::Trace().clear();
        Step(1, c.frame);
        size_t update = IndexOf(trace, "update");
        size_t framePhase = IndexOf(trace, "frame-phase");
        ASSERT_LT(framePhase, trace.size()) << label;
        EXPECT_LT(update, framePhase) << label;
    }
}

TEST_F(FrameLoopTest, ContactsAreRaisedAfterTheStepIsWrittenBackToTransforms) {
    struct PoseAtContact : Component {
        float transformY = 0, bodyY = 1;
        void OnCollisionEnter2D(const Collision2D&) override {
            transformY = transform().position().y;
            bodyY = GetComponent<Rigidbody2D>()->position().y;
        }
    };
    Box("ground", {0, 0}, {10, 1});
    GameObject* box = Box("box", {0, 1.2f}, {1, 1}, BodyType::Dynamic);
    auto* pose = box->AddComponent<PoseAtContact>();
    Tick(30);
    ASSERT_LT(pose->bodyY, 1.2f) << "the box fell onto the ground";
    EXPECT_FLOAT_EQ(pose->transformY, pose->bodyY);
}
