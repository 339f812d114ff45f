// Opening a photo until its session sources are ready: read, decode, reduce, upload
// and the first preview render with its histogram (what the user waits for).
#include "imaging/file_kinds.h"
#include "imaging/photo_sources.h"
#include "imaging/preview_render.h"

#include <benchmark/benchmark.h>

using namespace brelo;

namespace {

void openToFirstRender(benchmark::State& bench, const char* name)
{
    Renderer renderer;
    const FileRef file = fileRefOf(std::string(BRELO_MEDIA_DIR) + "/" + name);
    for (auto _ : bench) {
        const PhotoSources photo = openPhoto(renderer, file);
        const PreviewRender shown = renderPreview(renderer, photo.preview, photo.original, EditState{}, CropTransform{});
        benchmark::DoNotOptimize(shown.histogram.clipLow);
        renderer.dispose(photo.preview);
        renderer.dispose(photo.thumbSource);
    }
}

// The worker half alone: read, reduced decode, the three reductions.
void decodeOnly(benchmark::State& bench, const char* name)
{
    const FileRef file = fileRefOf(std::string(BRELO_MEDIA_DIR) + "/" + name);
    for (auto _ : bench) benchmark::DoNotOptimize(decodeStandardPhoto(file).preview.width);
}

BENCHMARK_CAPTURE(decodeOnly, jpeg24mp, "landscape-24mp-city-night.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openToFirstRender, jpeg24mp, "landscape-24mp-city-night.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openToFirstRender, cr2, "radio-tower-forest-8mp.cr2")->Unit(benchmark::kMillisecond);

} // namespace
