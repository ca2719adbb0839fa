// Frame cost of the engine core: 1,000 objects with three components each (update, late update, and one
// running routine each), and instantiating a 200-object template.
#include <benchmark/benchmark.h>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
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
        if (GameObject* t = m_target.Get()) m_sum += t->transform().localPosition().x;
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

void Register() {
    Log::SetConsole(false);
    ComponentRegistry::Add<Mover>("Mover");
    ComponentRegistry::Add<Follower>("Follower");
    ComponentRegistry::Add<Pulse>("Pulse");
}

void BM_Frame1000Objects(benchmark::State& state) {
    Register();
    Engine::ResetForTests();
    for (int i = 0; i < 1000; ++i) {
        GameObject* g = CreateObject("obj");
        g->AddComponent<Mover>();
        g->AddComponent<Follower>()->m_target = g;
        g->AddComponent<Pulse>();
    }
    Engine::Tick(1.f / 60.f);
    for (auto _ : state) Engine::Tick(1.f / 60.f);
    Engine::ResetForTests();
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

void BM_Instantiate200(benchmark::State& state) {
    Register();
    Engine::ResetForTests();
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
