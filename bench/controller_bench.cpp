// The controller as the user feels it: a slider change until the new preview is
// there, and the memory an open 24-megapixel photo holds.
#include "editor/editor_controller.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <fstream>
#include <unistd.h>

using namespace brelo;

namespace {

// The next display frame comes as soon as the event loop turns.
class ImmediateFrameClock : public FrameClock {
public:
    // The callback is posted as a zero-delay single-shot timer on context_, so it runs on the next
    // turn of the Qt event loop; the benchmarks' processEvents loops are what deliver each frame,
    // and a timer still pending when context_ is destroyed is dropped with it.
    void requestFrame(std::function<void()> onFrame) override { QTimer::singleShot(0, &context_, std::move(onFrame)); }

private:
    QObject context_;
};

const std::string kPhoto = std::string(BRELO_MEDIA_DIR) + "/landscape-24mp-city-night.jpg";

// Blocks until open's completion callback sets done, pumping Qt events in slices of at most 5 ms
// so the queued work can finish; the list of strings the callback receives is ignored.
void openAndWait(EditorController& c)
{
    bool done = false;
    c.open({fileRefOf(kPhoto)}, [&](std::vector<std::string>) { done = true; });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double residentMiB()
{
    // Reads the Linux per-process memory line: the first field is the total size and the second
    // the resident set, both in pages. For example, 25600 resident pages of 4096 bytes give 100
    // MiB.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

void BM_SliderToPreview(benchmark::State& bench)
{
    EditorController c(std::make_shared<ImmediateFrameClock>());
    openAndWait(c);
    double ev = 0;
    for (auto _ : bench) {
        // The iteration ends only once previewImage no longer compares equal to this bitmap, so
        // each timing spans the whole slider-to-preview path.
        const SharedBitmap before = c.previewImage();
        // Exposure climbs in steps of 0.1 and wraps to 0 once past 1, so consecutive iterations
        // always ask for a different value and a new render.
        ev = ev > 1 ? 0 : ev + 0.1;
        c.setBasic([&](BasicSettings& b) { b.exposure = ev, b.contrast = 20, b.shadows = 30; });
        while (c.previewImage() == before) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}
// Wall-clock timing, so the time spent waiting in the event loop counts.
BENCHMARK(BM_SliderToPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemoryPerSession(benchmark::State& bench)
{
    for (auto _ : bench) {
        EditorController c(std::make_shared<ImmediateFrameClock>());
        // The growth is measured only across later opens, which excludes the one-time setup cost
        // of the first open.
        openAndWait(c); // warms the renderer and decoders
        const double before = residentMiB();
        constexpr int kSessions = 4;
        for (int i = 0; i < kSessions; ++i) openAndWait(c);
        // The growth is split evenly over the four opens: a rise of 400 MiB reports 100 MiB per
        // session.
        bench.counters["MiB_per_session"] = (residentMiB() - before) / kSessions;
    }
}
// A single iteration, because resident memory is process-wide and a repeat would start from
// whatever the earlier run left behind.
BENCHMARK(BM_MemoryPerSession)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
