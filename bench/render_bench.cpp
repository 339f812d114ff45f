// The live preview's cost: a 2200 × 1467 render of a real photo, readbacks included
// (the canvas bitmap and the histogram's small image), and a 33-point LUT bake.
//
//   render_bench [--write-preview=out.png] [benchmark flags]
// writes the preview of a strong edit to out.png before the benchmarks run.
#include "model/error.h"
#include "render/renderer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>

#include <cstring>
#include <functional>
#include <string>

namespace {

using namespace brelo;

const char* const kPhoto = BRELO_MEDIA_DIR "/landscape-12mp-mountain-sunset.jpg";
constexpr int kPreviewSide = 2200;

Bitmap previewSource()
{
    QImage image(kPhoto);
    if (image.isNull()) throw Error(std::string("Could not read ") + kPhoto);
    image = image.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGBA8888);
    Bitmap bitmap(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(bitmap.pixel(0, y), image.constScanLine(y), std::size_t(image.width()) * 4);
    return bitmap;
}

struct Fixture {
    Renderer renderer;
    Bitmap source = previewSource();
    SourceTexture tex = renderer.upload(source);

    RenderOptions preview() const
    {
        RenderOptions options;
        options.refWidth = options.outWidth = source.width;
        options.refHeight = options.outHeight = source.height;
        return options;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

EditState edit(const std::function<void(BasicSettings&)>& change)
{
    EditState state;
    BasicSettings basic = *state.basic;
    change(basic);
    state.basic = share(basic);
    return state;
}

void basicTone(BasicSettings& b)
{
    b.exposure = 0.3;
    b.temperature = 15;
    b.contrast = 30;
    b.whites = 20;
    b.blacks = -15;
    b.highlights = 25;
    b.vibrance = 35;
    b.saturation = 10;
}

void toneRecovery(BasicSettings& b)
{
    b.shadows = 60;
    b.highlights = -50;
}

void strongEdit(BasicSettings& b)
{
    b.exposure = 0.5;
    b.temperature = -35;
    b.tint = 10;
    b.contrast = 45;
    b.highlights = -70;
    b.shadows = 80;
    b.whites = 25;
    b.blacks = -30;
    b.vibrance = 60;
    b.saturation = 15;
    b.shadowTint = -40;
    b.blueHue = 40;
}

void renderPreview(benchmark::State& state, const EditState& edit)
{
    Fixture& f = fixture();
    const RenderOptions options = f.preview();
    for (auto _ : state) {
        Bitmap bitmap = f.renderer.renderBitmap(f.tex, edit, options, [](const std::uint8_t* rgba, int, int) {
            benchmark::DoNotOptimize(rgba);
        });
        benchmark::DoNotOptimize(bitmap.pixels.data());
    }
    state.counters["passes"] = double(f.renderer.lastPasses().size());
    state.SetLabel(std::to_string(options.outWidth) + "x" + std::to_string(options.outHeight));
}

void BM_PreviewUnedited(benchmark::State& state) { renderPreview(state, EditState{}); }
void BM_PreviewBasicTone(benchmark::State& state) { renderPreview(state, edit(basicTone)); }
void BM_PreviewToneRecovery(benchmark::State& state) { renderPreview(state, edit(toneRecovery)); }

void BM_BuildLUT33(benchmark::State& state)
{
    Fixture& f = fixture();
    const EditState e = edit(basicTone);
    for (auto _ : state) benchmark::DoNotOptimize(f.renderer.buildLUT(e, 33).data());
    state.counters["passes"] = double(f.renderer.lastPasses().size());
}

BENCHMARK(BM_PreviewUnedited)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewBasicTone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewToneRecovery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildLUT33)->Unit(benchmark::kMillisecond)->UseRealTime();

void writePreview(const char* path)
{
    Fixture& f = fixture();
    const RenderOptions options = f.preview();
    const Bitmap bitmap = f.renderer.renderBitmap(f.tex, edit(strongEdit), options);
    const QImage image(bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width * 4,
                       QImage::Format_RGBA8888);
    if (!image.save(path)) throw Error(std::string("Could not write ") + path);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr std::string_view kWriteFlag = "--write-preview=";
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).starts_with(kWriteFlag)) {
            writePreview(argv[i] + kWriteFlag.size());
            std::memmove(argv + i, argv + i + 1, std::size_t(argc - i) * sizeof(char*));
            --argc;
            --i;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
