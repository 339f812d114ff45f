// The live preview's cost: a 2200 × 1467 render of a real photo, readbacks included
// (the canvas bitmap and the histogram's small image), for basic edits, each built-in
// look and an "everything on" state, and a 33-point LUT bake. The "passes" counter is
// the number of passes drawn per render.
//
//   render_bench [--write-preview=out.png] [--write-looks=DIR] [benchmark flags]
// writes the preview of a strong edit to out.png, and the preview of each built-in
// look to DIR/<key>.png, before the benchmarks run.
#include "model/error.h"
#include "model/looks.h"
#include "render/renderer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

using namespace brelo;

// BRELO_MEDIA_DIR is joined to the file name by literal concatenation, so it must expand to a
// string literal.
const char* const kPhoto = BRELO_MEDIA_DIR "/landscape-12mp-mountain-sunset.jpg";
constexpr int kPreviewSide = 2200;

// Decodes the photo with Qt and scales it to fit inside 2200 × 2200 with the aspect kept; a 4000 ×
// 2667 photo becomes 2200 × 1467. It is then converted to 8-bit RGBA and copied into the Bitmap
// one row at a time, width × 4 bytes per row.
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

// Members initialise in declaration order, so the renderer exists and source is decoded before tex
// uploads it; reordering them would upload from an unconstructed object.
struct Fixture {
    Renderer renderer;
    Bitmap source = previewSource();
    SourceTexture tex = renderer.upload(source);

    // Both the reference size and the output size equal the source, so each render is of the whole
    // preview at its own size.
    RenderOptions preview() const
    {
        RenderOptions options;
        options.refWidth = options.outWidth = source.width;
        options.refHeight = options.outHeight = source.height;
        return options;
    }
};

// A function-local static, so it is built on first use and not before; main first calls it after
// QCoreApplication exists. The photo is decoded and uploaded once and shared by every benchmark
// and by both write options.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Starts from the default state and replaces its shared basic record with a changed copy, so the
// default's shared record is never modified.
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
    // An untimed first render that links the programs the edit needs, keeping that one-time cost
    // out of the measured loop.
    f.renderer.renderBitmap(f.tex, edit, options); // links the layer programs it needs
    for (auto _ : state) {
        // The callback receives the readback pixels; DoNotOptimize keeps that readback from being
        // optimised away.
        Bitmap bitmap = f.renderer.renderBitmap(f.tex, edit, options, [](const std::uint8_t* rgba, int, int) {
            benchmark::DoNotOptimize(rgba);
        });
        benchmark::DoNotOptimize(bitmap.pixels.data());
    }
    // Taken from the last render of the loop, after timing has ended.
    state.counters["passes"] = double(f.renderer.lastPasses().size());
    state.SetLabel(std::to_string(options.outWidth) + "x" + std::to_string(options.outHeight));
}

void BM_PreviewUnedited(benchmark::State& state) { renderPreview(state, EditState{}); }
void BM_PreviewBasicTone(benchmark::State& state) { renderPreview(state, edit(basicTone)); }
void BM_PreviewToneRecovery(benchmark::State& state) { renderPreview(state, edit(toneRecovery)); }

// Every basic pass, and one layer of each kind with settings away from neutral.
void everyBasicPass(BasicSettings& b)
{
    strongEdit(b);
    b.texture = 30;
    b.clarity = 25;
    b.dehaze = 20;
    b.noiseReduction = 30;
    b.sharpen = 40;
    b.vignette = 20;
    b.grain = 25;
}

// The same name registers the LUT through setLUT in main and is set as the lut layer's path, so
// the two must match for that layer to find its data.
constexpr const char* kBenchLut = "bench-warm.cube";

// Holds 17³ = 4913 RGB entries with red varying fastest, then green, then blue. Red is raised 5%
// and capped at 1, and blue is cut to 90%: at r = 16 red is 1.05, capped to 1.0, and at b = 16
// blue is 0.9.
CubeLUT warmLut()
{
    CubeLUT lut;
    lut.size = 17;
    for (int b = 0; b < 17; ++b)
        for (int g = 0; g < 17; ++g)
            for (int r = 0; r < 17; ++r) {
                lut.data.push_back(std::min(1.0f, r / 16.0f * 1.05f));
                lut.data.push_back(g / 16.0f);
                lut.data.push_back(b / 16.0f * 0.9f);
            }
    return lut;
}

// Sets the parameters of every kind, whatever kind is made, so one function serves each entry of
// LAYER_KINDS.
AdjustmentLayer busyLayer(LayerKind kind)
{
    AdjustmentLayer l = makeLayer(kind);
    LayerParams& p = l.params;
    p.curves.rgb = {{0, 0.05}, {0.5, 0.55}, {1, 0.95}};
    p.levels.master = {10, 245, 1.1, 0, 255};
    p.brightnessContrast = {10, 10};
    p.exposure.exposure = 0.1;
    p.vibrance.vibrance = 10;
    p.hueSaturation.hue = 5;
    p.hsl.hue[3] = 20;
    p.colorBalance.shadows = {-5, 0, 5};
    p.selectiveColor.groups[0] = {-10, 0, 5, 0};
    p.channelMixer.red = {95, 5, 0, 0};
    p.posterize.levels = 32;
    p.threshold.level = 128;
    p.lut.path = kBenchLut;
    p.lut.intensity = 50;
    p.matchColor.reference = ColorStats{{0.5, 0.01, 0.02}, {0.2, 0.05, 0.05}};
    p.matchColor.source = ColorStats{{0.45, 0, 0}, {0.22, 0.04, 0.04}};
    // A 256-entry identity curve, i / 255, from 0 to 1.
    for (int i = 0; i < 256; ++i) p.equalize.curve.push_back(i / 255.0);
    // Drastic kinds at low opacity keep the picture recognisable.
    if (kind == LayerKind::invert || kind == LayerKind::threshold || kind == LayerKind::blackWhite ||
        kind == LayerKind::desaturate || kind == LayerKind::gradientMap)
        l.opacity = 10;
    return l;
}

// The basic passes plus one busy layer per entry of LAYER_KINDS, in table order.
EditState everythingOn()
{
    EditState state = edit(everyBasicPass);
    for (const LayerKindInfo& info : LAYER_KINDS) state.layers.push_back(share(busyLayer(info.kind)));
    return state;
}

void BM_PreviewEverythingOn(benchmark::State& state) { renderPreview(state, everythingOn()); }

void BM_BuildLUT33(benchmark::State& state)
{
    Fixture& f = fixture();
    const EditState e = edit(basicTone);
    // Bakes a 33-point lattice for the basic-tone edit; passes reports the passes of the last
    // bake.
    for (auto _ : state) benchmark::DoNotOptimize(f.renderer.buildLUT(e, 33).data());
    state.counters["passes"] = double(f.renderer.lastPasses().size());
}

BENCHMARK(BM_PreviewUnedited)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewBasicTone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewToneRecovery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewEverythingOn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildLUT33)->Unit(benchmark::kMillisecond)->UseRealTime();

void registerLooks()
{
    // Registers one benchmark per look at run time. The lambda captures the look's state by value
    // because look refers into a list that outlives only this loop.
    for (const BuiltInLook& look : builtInLooks())
        benchmark::RegisterBenchmark(("BM_PreviewLook/" + look.key).c_str(),
                                     [state = look.state](benchmark::State& s) { renderPreview(s, state); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

// The QImage wraps the bitmap's pixels without copying, with rows of width × 4 bytes; save picks
// the file format from the path's extension.
void writePng(const Bitmap& bitmap, const std::string& path)
{
    const QImage image(bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width * 4,
                       QImage::Format_RGBA8888);
    if (!image.save(QString::fromStdString(path))) throw Error("Could not write " + path);
}

void writePreview(const char* path)
{
    Fixture& f = fixture();
    writePng(f.renderer.renderBitmap(f.tex, edit(strongEdit), f.preview()), path);
}

void writeLooks(const std::string& dir)
{
    Fixture& f = fixture();
    for (const BuiltInLook& look : builtInLooks())
        writePng(f.renderer.renderBitmap(f.tex, look.state, f.preview()), dir + "/" + look.key + ".png");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Registered before any render, so both write options and the benchmarks find the LUT that
    // busy lut layers name.
    fixture().renderer.setLUT(kBenchLut, warmLut());
    constexpr std::string_view kPreviewFlag = "--write-preview=";
    constexpr std::string_view kLooksFlag = "--write-looks=";
    // The two write options run immediately, before any benchmark, and are removed from argv so
    // benchmark::Initialize never sees them.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.starts_with(kPreviewFlag))
            writePreview(argv[i] + kPreviewFlag.size());
        else if (arg.starts_with(kLooksFlag))
            writeLooks(std::string(arg.substr(kLooksFlag.size())));
        else
            continue;
        // Shifts argv[i + 1] through argv[argc], the terminating null included, down by one; --i
        // then re-examines the same index. For example, [prog, --write-preview=a.png,
        // --benchmark_filter=x] becomes [prog, --benchmark_filter=x] with argc 2.
        std::memmove(argv + i, argv + i + 1, std::size_t(argc - i) * sizeof(char*));
        --argc;
        --i;
    }
    // The per-look benchmarks are added to those registered statically before the run starts.
    registerLooks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
