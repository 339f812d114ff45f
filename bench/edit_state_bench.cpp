// The cost of one edit: every slider movement builds a new EditState and compares it
// with the live one.
#include "model/edit_state.h"

#include <benchmark/benchmark.h>

using namespace brelo;

namespace {

EditState twentyLayers()
{
    EditState s;
    for (int i = 0; i < 20; ++i)
        s.layers.push_back(share(makeLayer(LAYER_KINDS[static_cast<std::size_t>(i) % LAYER_KINDS.size()].kind)));
    return s;
}

// One layer's slider moves: copy that layer, change it, share the rest.
EditState withOneLayerChanged(const EditState& s, double value)
{
    EditState next = s;
    AdjustmentLayer layer = *next.layers[10];
    layer.params.hsl.hue[3] = value;
    next.layers[10] = share(std::move(layer));
    return next;
}

void BM_BuildChangedState(benchmark::State& bench)
{
    const EditState s = twentyLayers();
    double v = 0;
    for (auto _ : bench) benchmark::DoNotOptimize(withOneLayerChanged(s, ++v));
}
BENCHMARK(BM_BuildChangedState);

void BM_BuildChangedBasic(benchmark::State& bench)
{
    const EditState s = twentyLayers();
    double v = 0;
    for (auto _ : bench) {
        EditState next = s;
        BasicSettings basic = *s.basic;
        basic.exposure = ++v;
        next.basic = share(std::move(basic));
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_BuildChangedBasic);

// The usual case: a new state that shares all but one layer with the live one.
void BM_DeepEqualSharedParts(benchmark::State& bench)
{
    const EditState a = twentyLayers();
    const EditState b = withOneLayerChanged(a, 0);
    for (auto _ : bench) benchmark::DoNotOptimize(deepEqual(a, b));
}
BENCHMARK(BM_DeepEqualSharedParts);

// The worst case: equal states that share nothing, every record compared.
void BM_DeepEqualNothingShared(benchmark::State& bench)
{
    const EditState a = twentyLayers();
    EditState b = a;
    for (auto& layer : b.layers) layer = share(AdjustmentLayer(*layer));
    b.basic = share(BasicSettings(*a.basic));
    for (auto _ : bench) benchmark::DoNotOptimize(deepEqual(a, b));
}
BENCHMARK(BM_DeepEqualNothingShared);

} // namespace
