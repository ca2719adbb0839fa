// One frame of the tween manager with 500 running tweens (half float, half Vec3), the load of a busy level.
// Target: under 0.1 ms per update.
#include "platform/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace platform;

namespace {

constexpr int TWEENS = 500;

void BM_Update500Tweens(benchmark::State& state) {
    Tweens::ResetForTests();
    std::vector<float> floats(TWEENS / 2, 0.f);
    std::vector<Vec3> vectors(TWEENS / 2);
    for (size_t i = 0; i < floats.size(); ++i) {
        float* f = &floats[i];
        Tweens::To([f] { return *f; }, [f](float v) { *f = v; }, 10.f + static_cast<float>(i), 2.f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutQuad);
        Vec3* v = &vectors[i];
        Tweens::To([v] { return *v; }, [v](Vec3 n) { *v = n; }, Vec3{1, 2, static_cast<float>(i)}, 3.f)
            .SetLoops(-1, LoopType::Restart);
    }
    for (auto _ : state) {
        Tweens::Update(1.f / 60, 1.f / 60);
        benchmark::DoNotOptimize(floats.data());
        benchmark::DoNotOptimize(vectors.data());
    }
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
    Tweens::ResetForTests();
}
BENCHMARK(BM_Update500Tweens)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
