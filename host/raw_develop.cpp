#include "raw_develop.h"

#include "box_reduce.h"
#include "half_float.h"
#include "mapped_file.h"
#include "model/error.h"
#include "raw_orientation.h"
#include "raw_tone_curve.h"

#include <libraw.h>

#include <array>
#include <memory>
#include <vector>

namespace brelo::host {

namespace {

// LibRaw throws only through faults of its own (corrupt data it did not foresee,
// allocation failures); those are reported as one fixed text.
constexpr const char* kPanicMessage = "Caught a panic while decoding.";

// The develop chain: scale between black and white, demosaic, crop to the active
// area, as-shot white balance, camera colour to linear sRGB primaries.
//
// Highlights: LibRaw 0.20 develops in 16-bit integers. In its default clip mode sensor
// white scales to 65535 in every channel and clips there, so 65535 is our 1.0 and
// nothing lies above it. Its other modes make headroom only by lowering white to
// 65535 × smallest / largest white-balance gain: unclip then leaves partly clipped
// highlights pink, and blend replaces them with a neutral whose level follows the
// gains rather than the scene. Neither is light the sensor recorded, so we keep clip.
//
// The output stage (gamma, auto-brightening, 8/16-bit conversion, rotation) is never
// run: the processed buffer is read directly, so only parameters of the develop matter.
void configure(libraw_output_params_t& params)
{
    params.use_camera_wb = 1;
    params.output_color = 1; // sRGB primaries
    params.adjust_maximum_thr = 0; // white is the camera's white level, not the data maximum
}

void develop(LibRaw& raw, const MappedFile& file, const std::string& path)
{
    configure(raw.imgdata.params);
    // Damaged data also ends in an error code, which is what we report; LibRaw's own
    // handler would print to stderr besides.
    raw.set_dataerror_handler([](void*, const char*, int) {}, nullptr);
    int code = LIBRAW_SUCCESS;
    try {
        // LibRaw only reads the buffer; its interface predates const.
        code = raw.open_buffer(const_cast<void*>(file.data()), file.size());
        if (code == LIBRAW_SUCCESS) code = raw.unpack();
        if (code == LIBRAW_SUCCESS) code = raw.dcraw_process();
    } catch (...) {
        throw Error(kPanicMessage);
    }
    if (code != LIBRAW_SUCCESS) throw Error("Could not decode \"" + path + "\": " + libraw_strerror(code));
}

// Every 16-bit developed value passed through the tone curve, so the curve costs one
// look-up per sample.
const std::vector<float>& toneOf16Bit()
{
    static const std::vector<float> table = [] {
        std::vector<float> values(65536);
        for (std::size_t u = 0; u < values.size(); ++u) values[u] = applyToneCurve(static_cast<float>(u) / 65535.0f);
        return values;
    }();
    return table;
}

// Upright rows with the tone curve applied, read straight out of LibRaw's processed
// buffer (sizes.width × sizes.height pixels of four 16-bit slots, `colors` of them
// used): tone curve, re-orientation and reduction happen in one pass per size.
RowReader uprightTonedRows(const LibRaw& raw, const OrientedWalk& walk)
{
    const float* tone = toneOf16Bit().data();
    const auto* pixels = raw.imgdata.image;
    // One channel is grey; of four, the fourth is dropped.
    const std::array<int, 3> channel = raw.imgdata.idata.colors < 3 ? std::array{0, 0, 0} : std::array{0, 1, 2};
    return [=](int r, float* rgb) {
        std::ptrdiff_t index = walk.start + r * walk.rowStep;
        for (int c = 0; c < walk.width; ++c, index += walk.colStep, rgb += 3) {
            for (int k = 0; k < 3; ++k) rgb[k] = tone[pixels[index][channel[k]]];
        }
    };
}

RawImage developedImage(const RowReader& read, ImageSize full, ImageSize size)
{
    RawImage image{size.width, size.height, std::vector<std::uint16_t>(std::size_t(size.width) * std::size_t(size.height) * 3)};
    const std::size_t rowSamples = std::size_t(size.width) * 3;
    const auto writeHalves = [&](int y, const float* rgb) { halvesFromFloats(rgb, image.rgbHalf.data() + y * rowSamples, rowSamples); };
    if (size != full) {
        boxReduce(full, read, size, writeHalves);
        return image;
    }
#pragma omp parallel
    {
        std::vector<float> row(rowSamples);
#pragma omp for schedule(static)
        for (int y = 0; y < size.height; ++y) {
            read(y, row.data());
            writeHalves(y, row.data());
        }
    }
    return image;
}

} // namespace

RawDecodeResult rawDecode(const std::string& path, const std::vector<std::uint32_t>& sizes)
{
    const MappedFile file(path);
    const auto raw = std::make_unique<LibRaw>();
    develop(*raw, file, path);
    const libraw_image_sizes_t& developed = raw->imgdata.sizes;
    const OrientedWalk walk = orientedWalk(exifOrientationFromFlip(developed.flip), developed.width, developed.height);
    RawDecodeResult result{walk.width, walk.height, {}};
    const RowReader read = uprightTonedRows(*raw, walk);
    const ImageSize full{walk.width, walk.height};
    for (const std::uint32_t longEdge : sizes) result.images.push_back(developedImage(read, full, reducedSize(full, longEdge)));
    return result;
}

} // namespace brelo::host
