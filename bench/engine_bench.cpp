// Frame cost of the engine core with every engine system installed (physics, audio, cameras, timelines,
// drawing, interface, tweens, animation, particles) and the drawing pass run against a renderer that keeps
// no pixels:
// - 1,000 objects with three components each (update, late update, and one running routine each);
// - idle objects at 1k, 5k and 20k, to show the cost per object stays flat as the scene grows;
// - destroying N objects that run routines;
// - instantiating a 200-object template.
#include <benchmark/benchmark.h>

#include "platform/app/Engine.h"
#include "platform/app/EngineRegistration.h"
#include "platform/log/Log.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

namespace {
class Mover : public Component {
public:
    float m_speed = 1;
    void Update(float dt) override {
        Vec3 p = transform().localPosition();
        p.x += m_speed * dt;
        transform().SetLocalPosition(p);
    }
    void VisitFields(FieldVisitor& v) override { v.Field("m_speed", m_speed); }
};
class Follower : public Component {
public:
    Ref<GameObject> m_target;
    float m_sum = 0;
    void LateUpdate(float) override {
        if (GameObject* t = m_target.Get())
            m_sum += t->transform().localPosition().x;
    }
    void VisitFields(FieldVisitor& v) override { v.Field("m_target", m_target); }
};
class Pulse : public Component {
public:
    int m_beats = 0;
    void Start() override { StartCoroutine(Beat()); }
    Routine Beat() {
        for (;;) {
            co_await NextFrame();
            ++m_beats;
        }
    }
};
// Waits a long time: a routine that only its owner's destruction ends.
class Sleeper : public Component {
public:
    void Start() override { StartCoroutine(Sleep()); }
    Routine Sleep() { co_await Seconds(1e6f); }
};
// A component with nothing to do each frame.
class Idle : public Component {};

constexpr float FRAME = 1.f / 60.f;

void Boot() {
    Log::SetConsole(false);
    static bool registered = [] {
        RegisterEngineComponents();
        ComponentRegistry::Add<Mover>("Mover");
        ComponentRegistry::Add<Follower>("Follower");
        ComponentRegistry::Add<Pulse>("Pulse");
        ComponentRegistry::Add<Sleeper>("Sleeper");
        ComponentRegistry::Add<Idle>("Idle");
        return true;
    }();
    (void)registered;
    Engine::ResetForTests();
}

void Frame(Renderer& r) {
    r.BeginFrame({0, 0, 0, 1});
    Engine::Tick(FRAME, &r);
    r.EndFrame();
}

void BM_Frame1000Objects(benchmark::State& state) {
    Boot();
    NullRenderer r;
    for (int i = 0; i < 1000; ++i) {
        GameObject* g = CreateObject("obj");
        g->AddComponent<Mover>();
        g->AddComponent<Follower>()->m_target = g;
        g->AddComponent<Pulse>();
    }
    Frame(r);
    for (auto _ : state)
        Frame(r);
    Engine::ResetForTests();
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

// Objects that do nothing: the frame should cost the same per object at any scene size.
void BM_FrameIdleObjects(benchmark::State& state) {
    Boot();
    NullRenderer r;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* g = CreateObject("idle");
        g->AddComponent<Idle>();
        g->AddComponent<Idle>();
    }
    Frame(r);
    for (auto _ : state)
        Frame(r);
    // Seconds of frame per object (printed with an SI suffix: "120n" is 120 ns).
    state.counters["per_object"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::ResetForTests();
}
BENCHMARK(BM_FrameIdleObjects)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Destroying N objects that each run a routine, in one frame's destroy pass.
void BM_DestroyObjectsWithRoutines(benchmark::State& state) {
    Boot();
    NullRenderer r;
    const int n = int(state.range(0));
    std::vector<GameObject*> objects;
    for (auto _ : state) {
        state.PauseTiming();
        objects.clear();
        for (int i = 0; i < n; ++i) {
            GameObject* g = CreateObject("sleeper");
            g->AddComponent<Sleeper>();
            objects.push_back(g);
        }
        Frame(r);
        state.ResumeTiming();
        for (GameObject* g : objects)
            Destroy(g);
        Scene::Get().RunDestroyPass();
    }
    state.SetItemsProcessed(state.iterations() * n);
    Engine::ResetForTests();
}
BENCHMARK(BM_DestroyObjectsWithRoutines)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_Instantiate200(benchmark::State& state) {
    Boot();
    GameObject* tpl = Scene::Get().CreateTemplateObject("level");
    for (int i = 0; i < 199; ++i) {
        GameObject* g = Scene::Get().CreateTemplateObject("piece", tpl);
        g->AttachComponent(ComponentRegistry::Create("Mover"));
        auto* f = static_cast<Follower*>(g->AttachComponent(ComponentRegistry::Create("Follower")));
        f->m_target = tpl;
    }
    for (auto _ : state) {
        GameObject* copy = Instantiate(*tpl);
        state.PauseTiming();
        Scene::Get().DestroyImmediate(copy);
        state.ResumeTiming();
    }
    Engine::ResetForTests();
}
BENCHMARK(BM_Instantiate200)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
