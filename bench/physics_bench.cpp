// One physics step of a busy scene through the engine (sync, step, write-back, contact callbacks) against a
// bare Box2D step of the same world: 200 dynamic boxes resting on static ground and 50 trigger zones over
// them; the bare loop also walks its contact list for what still touches. Each runs five times; prints both
// medians and their ratio.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

using namespace platform;

namespace {

constexpr int BODIES = 200;
constexpr int TRIGGERS = 50;
constexpr float STEP = 0.02f;
constexpr int SETTLE_STEPS = 100;

// Layout shared by both worlds (metres).
float BodyX(int i) {
    return -100.f + float(i);
}
constexpr float BODY_Y = 0.76f;
constexpr float BODY_HALF = 0.25f;
float TriggerX(int i) {
    return -100.f + 4.f * float(i);
}
constexpr float TRIGGER_HALF = 0.75f;

// Counts the callbacks so the engine pays for a live receiver on every body.
class StayCounter final : public Component {
public:
    static inline long count = 0;
    void OnCollisionStay2D(const Collision2D&) override { ++count; }
    void OnTriggerStay2D(Collider2D&) override { ++count; }
};

void BuildEngineScene() {
    Log::SetConsole(false);
    StayCounter::count = 0;
    Engine::ResetForTests();
    RegisterPhysicsComponents();
    Scene& scene = Scene::Get();
    GameObject* ground = scene.CreateObject("ground");
    ground->AddComponent<Rigidbody2D>()->SetBodyType(BodyType::Static);
    ground->AddComponent<BoxCollider2D>()->SetSize({300, 1});
    for (int i = 0; i < BODIES; ++i) {
        GameObject* g = scene.CreateObject("box");
        g->transform().SetPosition({BodyX(i), BODY_Y, 0});
        g->AddComponent<Rigidbody2D>();
        g->AddComponent<BoxCollider2D>()->SetSize({2 * BODY_HALF, 2 * BODY_HALF});
        g->AddComponent<StayCounter>();
    }
    for (int i = 0; i < TRIGGERS; ++i) {
        GameObject* g = scene.CreateObject("zone");
        g->transform().SetPosition({TriggerX(i), BODY_Y, 0});
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize({2 * TRIGGER_HALF, 2 * TRIGGER_HALF});
        box->SetIsTrigger(true);
        g->AddComponent<StayCounter>();
    }
    for (int i = 0; i < SETTLE_STEPS; ++i)
        Physics2D::Simulate(STEP);
}

std::unique_ptr<b2World> BuildBareWorld() {
    auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    world->SetAllowSleeping(false);
    b2BodyDef def;
    b2Body* ground = world->CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(150, 0.5f);
    ground->CreateFixture(&shape, 1);
    for (int i = 0; i < BODIES; ++i) {
        b2BodyDef d;
        d.type = b2_dynamicBody;
        d.position.Set(BodyX(i), BODY_Y);
        d.angularDamping = 0.05f;
        b2Body* b = world->CreateBody(&d);
        b2PolygonShape s;
        s.SetAsBox(BODY_HALF, BODY_HALF);
        b2FixtureDef f;
        f.shape = &s;
        f.density = 1;
        f.friction = 0.4f;
        b->CreateFixture(&f);
        b2MassData md;
        b->GetMassData(&md);
        md.I *= 1.f / md.mass;
        md.mass = 1;
        b->SetMassData(&md);
    }
    for (int i = 0; i < TRIGGERS; ++i) {
        b2BodyDef d;
        d.position.Set(TriggerX(i), BODY_Y);
        b2Body* b = world->CreateBody(&d);
        b2PolygonShape s;
        s.SetAsBox(TRIGGER_HALF, TRIGGER_HALF);
        b2FixtureDef f;
        f.shape = &s;
        f.isSensor = true;
        b->CreateFixture(&f);
    }
    for (int i = 0; i < SETTLE_STEPS; ++i)
        world->Step(STEP, 8, 3);
    return world;
}

void BM_EnginePhysicsStep(benchmark::State& state) {
    BuildEngineScene();
    for (auto _ : state)
        Physics2D::Simulate(STEP);
    state.counters["callbacks/step"] = double(StayCounter::count) / double(SETTLE_STEPS + state.iterations());
    StayCounter::count = 0;
    Engine::ResetForTests();
}

// A bare Box2D game learns what still touches by walking the contact list after the step; counting each
// touching side that has a receiver (the boxes and the zones, not the ground) gives it the same information
// the engine's stay callbacks carry, so both sides do the same job.
bool HasReceiver(const b2Fixture* f) {
    return f->IsSensor() || f->GetBody()->GetType() == b2_dynamicBody;
}

long CountTouchingSides(b2World& world) {
    long sides = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching())
            continue;
        sides += HasReceiver(c->GetFixtureA());
        sides += HasReceiver(c->GetFixtureB());
    }
    return sides;
}

void BM_BareBox2DStep(benchmark::State& state) {
    auto world = BuildBareWorld();
    long sides = 0;
    for (auto _ : state) {
        world->Step(STEP, 8, 3);
        sides += CountTouchingSides(*world);
    }
    state.counters["contacts"] = double(world->GetContactCount());
    state.counters["callbacks/step"] = double(sides) / double(state.iterations());
}

BENCHMARK(BM_EnginePhysicsStep)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

// Keeps each benchmark's median time per step so the ratio can be printed after both.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double engine = 0, bare = 0;
    for (const auto& [name, time] : reporter.times) {
        if (name == "BM_EnginePhysicsStep")
            engine = time;
        if (name == "BM_BareBox2DStep")
            bare = time;
    }
    if (engine > 0 && bare > 0)
        std::printf("median engine step %.1f us, median bare Box2D step %.1f us, ratio %.3f (goal <= 1.1)\n",
                    engine, bare, engine / bare);
    benchmark::Shutdown();
    return 0;
}
