#include "host/raw_develop.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kCr2 = std::string(BRELO_MEDIA_DIR) + "/radio-tower-forest-8mp.cr2";

// The preview and thumbnail sizes of an opened photo, from one develop.
void BM_RawDecodePreviewAndThumbnail(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(brelo::host::rawDecode(kCr2, {2200, 280}));
}
BENCHMARK(BM_RawDecodePreviewAndThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

// The full-size source of an export.
void BM_RawDecodeFull(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(brelo::host::rawDecode(kCr2, {0}));
}
BENCHMARK(BM_RawDecodeFull)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
