// What tweens cost per frame: a screen full of moving things, sequences with callbacks, and
// the ease functions themselves.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

namespace keldra::engine {
namespace {

// Steps a TweenSystem by hand at 60 frames per second, without running whole runtime frames.
// TweenWorld owns the runtime and a number of objects; each benchmark attaches tweens to their
// transforms and then calls Step. Two benchmarks use endless tweens so that the load stays
// constant, one starts and finishes tweens in each iteration, and the last calls the ease
// functions without any world.
constexpr double FRAME = 1.0 / 60.0;

struct TweenWorld {
    Runtime runtime;
    // Declared after runtime because it refers to a system that the runtime creates and owns.
    TweenSystem& tweens;
    std::vector<Transform*> transforms;

    explicit TweenWorld(int objects) : tweens(runtime.AddSystem(std::make_unique<TweenSystem>(runtime))) {
        for (int i = 0; i < objects; ++i)
            transforms.push_back(&runtime.GetScene().CreateObject("Mover").GetTransform());
    }
    // Only the tween phase of a frame, so the figure is the tweens' own cost.
    void Step() {
        // Animate takes no time argument, so the clock has to be advanced first.
        runtime.GetTime().BeginFrame(FRAME);
        tweens.Animate();
    }
};

void BM_TweenSystemMovesObjects(benchmark::State& state) {
    TweenWorld world(static_cast<int>(state.range(0)));
    for (Transform* transform : world.transforms) {
        TweenMove(*transform, {5, 3, 0}, 1.0f)
            .SetLoops(Tween::ENDLESS, LoopKind::YOYO)
            .SetEase(Ease::IN_OUT_SINE);
    }
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenSystemMovesObjects)->Arg(100)->Arg(1000);

void BM_TweenSystemRunsSequences(benchmark::State& state) {
    TweenWorld world(static_cast<int>(state.range(0)));
    int calls = 0;
    for (Transform* transform : world.transforms) {
        world.tweens.CreateSequence()
            .Append(TweenScale(*transform, 1.2f, 0.1f))
            .Append(TweenScale(*transform, 1.0f, 0.1f))
            .Join(TweenRotateZ(*transform, 30, 0.1f))
            .AppendCallback([&calls] { ++calls; })
            .SetLoops(Tween::ENDLESS, LoopKind::RESTART);
    }
    for (auto _ : state) world.Step();
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenSystemRunsSequences)->Arg(100)->Arg(1000);

// Starting and finishing tweens: the churn of a game that fires short tweens all the time.
void BM_TweenSystemStartsAndFinishesShortTweens(benchmark::State& state) {
    TweenWorld world(100);
    for (auto _ : state) {
        for (Transform* transform : world.transforms) TweenPunchScale(*transform, {0.2f, 0.2f, 0}, 0.05f);
        // A tween of 0.05 seconds spans 3 frames of 1/60; the fourth makes sure it has ended
        // before the next batch starts.
        for (int frame = 0; frame < 4; ++frame) world.Step();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_TweenSystemStartsAndFinishesShortTweens);

void BM_EaseEvaluate(benchmark::State& state) {
    float sum = 0;
    for (auto _ : state) {
        for (const auto& [name, ease] : EnumNames<Ease>::VALUES) {
            // Takes ten samples, 0.05 to 0.95. Ending half a step short of 1 keeps float rounding
            // from adding an eleventh, which the item count below relies on.
            for (float t = 0.05f; t < 1.0f; t += 0.1f) sum += Evaluate(ease, t);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(EnumNames<Ease>::VALUES)) *
                            10);
}
BENCHMARK(BM_EaseEvaluate);

}  // namespace
}  // namespace keldra::engine
