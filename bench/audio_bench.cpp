// Cost of the mixer: one audio callback's worth of frames with every voice and the music sounding.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"

using namespace platform;

static void BM_MixFullVoiceBank(benchmark::State& state) {
    AudioMixer& mixer = AudioMixer::Get();
    mixer.StopAll();
    mixer.Play(AudioClip::Synthesize("music-home", ClipKind::Music), true, 0.8f, true);
    for (int i = 0; i < AudioMixer::MAX_VOICES; ++i)
        mixer.Play(AudioClip::Synthesize(i % 2 ? "wind-loop" : "monster-walk", ClipKind::Effect), true, 0.5f);
    const int frames = int(state.range(0));
    std::vector<float> out(size_t(frames) * AudioMixer::CHANNELS);
    for (auto _ : state) {
        mixer.Mix(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * frames);
    mixer.StopAll();
}
BENCHMARK(BM_MixFullVoiceBank)->Arg(1024);

// Synthesising one music loop (what its first play costs).
static void BM_SynthesizeMusic(benchmark::State& state) {
    // A fresh name every iteration of every run (the framework calls this more than once): the cache would
    // otherwise answer.
    static int n = 0;
    for (auto _ : state) {
        auto clip = AudioClip::Synthesize("music-bench-" + std::to_string(n++), ClipKind::Music);
        benchmark::DoNotOptimize(clip->samples().data());
    }
}
BENCHMARK(BM_SynthesizeMusic);

BENCHMARK_MAIN();
