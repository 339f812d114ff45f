#include "crop_geometry.h"

#include "color_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace brelo {

namespace {

struct Vec {
    double x, y;
};

Vec rotate(Vec p, double cosA, double sinA) { return {p.x * cosA - p.y * sinA, p.x * sinA + p.y * cosA}; }

// Target direction → source direction: undo the straightening, the mirror and the
// quarter turns, in that order.
Vec unmapDirection(Vec p, const CropGeometry& g, const CropTransform& crop, double rad)
{
    p = rotate(p, std::cos(rad), -std::sin(rad));
    if (crop.flipH) p.x = -p.x;
    if (crop.flipV) p.y = -p.y;
    // Exact cos and sin of −turns × 90°, so that turned pixels land on pixel centres.
    static constexpr Vec kUnturn[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    return rotate(p, kUnturn[g.turns].x, kUnturn[g.turns].y);
}

// Source pixel coordinates as an affine function of target coordinates: the inverse
// of turning, mirroring and straightening about the source centre, then shifting the
// crop rectangle's corner to the target origin.
struct AffineMap {
    Vec origin;    // the source point of target (0, 0)
    Vec perColumn; // added per target column
    Vec perRow;    // added per target row

    Vec at(double x, double y) const
    {
        return {origin.x + x * perColumn.x + y * perRow.x, origin.y + x * perColumn.y + y * perRow.y};
    }
};

AffineMap targetToSource(int width, int height, const CropGeometry& g, const CropTransform& crop, double rad)
{
    const Vec column = unmapDirection({1, 0}, g, crop, rad);
    const Vec row = unmapDirection({0, 1}, g, crop, rad);
    const Vec shift{g.iw / 2.0 - g.cx * g.iw, g.ih / 2.0 - g.cy * g.ih};
    return {{width / 2.0 - (shift.x * column.x + shift.y * row.x), height / 2.0 - (shift.x * column.y + shift.y * row.y)},
            column,
            row};
}

// Runs body(firstRow, endRow) on bands of rows, one band per core; small images
// stay on the calling thread, where thread start-up would cost more than it saves.
template <class Body>
void forRowBands(int rows, int columns, const Body& body)
{
    constexpr std::size_t kMinPixelsPerBand = 1 << 16;
    const std::size_t pixels = std::size_t(rows) * std::size_t(columns);
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const int bands = int(std::clamp<std::size_t>(pixels / kMinPixelsPerBand, 1, std::min(cores, std::size_t(rows))));
    std::vector<std::jthread> workers;
    for (int band = 1; band < bands; ++band)
        workers.emplace_back([&body, band, bands, rows] { body(rows * band / bands, rows * (band + 1) / bands); });
    body(0, rows / bands);
}

// Bilinear between the four nearest pixel centres, clamped to the source's edges. At
// an exact pixel centre the weights vanish and the pixel is copied unchanged.
void sampleBilinear(const Bitmap& source, Vec p, std::uint8_t* out)
{
    const double fx = p.x - 0.5;
    const double fy = p.y - 0.5;
    const double left = std::floor(fx);
    const double top = std::floor(fy);
    const double wx = fx - left;
    const double wy = fy - top;
    const int x0 = std::max(0, int(left));
    const int y0 = std::max(0, int(top));
    const int x1 = std::min(source.width - 1, int(left) + 1);
    const int y1 = std::min(source.height - 1, int(top) + 1);
    const std::uint8_t* p00 = source.pixel(x0, y0);
    const std::uint8_t* p10 = source.pixel(x1, y0);
    const std::uint8_t* p01 = source.pixel(x0, y1);
    const std::uint8_t* p11 = source.pixel(x1, y1);
    for (int ch = 0; ch < 4; ++ch) {
        const double upper = p00[ch] + (p10[ch] - p00[ch]) * wx;
        const double lower = p01[ch] + (p11[ch] - p01[ch]) * wx;
        out[ch] = std::uint8_t(upper + (lower - upper) * wy + 0.5);
    }
}

int nearestIndex(double v, int size) { return int(std::clamp(std::floor(v), 0.0, double(size - 1))); }

} // namespace

CropGeometry cropGeometry(int width, int height, const CropTransform& crop)
{
    CropGeometry g{};
    g.turns = ((crop.quarterTurns % 4) + 4) % 4;
    const bool sideways = g.turns % 2 == 1;
    const double i = sideways ? height : width;
    const double o = sideways ? width : height;

    // The largest frame of the turned frame's aspect that fits inside the rotated image.
    g.rad = crop.straighten * std::numbers::pi / 180;
    const double cs = std::abs(std::cos(g.rad));
    const double sn = std::abs(std::sin(g.rad));
    const double scale = std::abs(crop.straighten) < 0.001
                             ? 1
                             : std::min(i / std::max(1.0, i * cs + o * sn), o / std::max(1.0, i * sn + o * cs));
    g.iw = std::max(2, int(roundHalfUp(i * scale)));
    g.ih = std::max(2, int(roundHalfUp(o * scale)));

    g.cx = clamp(crop.x);
    g.cy = clamp(crop.y);
    // Never below 0.02 of the frame: a rectangle starting beyond 0.98 reaches past its edge.
    const double w = std::max(0.02, std::min(1 - g.cx, crop.width));
    const double h = std::max(0.02, std::min(1 - g.cy, crop.height));
    g.outW = std::max(2, int(roundHalfUp(w * g.iw)));
    g.outH = std::max(2, int(roundHalfUp(h * g.ih)));
    return g;
}

Bitmap transformBitmap(const Bitmap& source, const CropTransform& crop)
{
    const CropGeometry g = cropGeometry(source.width, source.height, crop);
    // Angles this small are drawn unrotated, keeping pixels exact.
    const double rad = std::abs(g.rad) >= 0.00001 ? g.rad : 0;
    const AffineMap map = targetToSource(source.width, source.height, g, crop, rad);

    Bitmap target(g.outW, g.outH); // fully transparent
    forRowBands(target.height, target.width, [&](int firstRow, int endRow) {
        for (int r = firstRow; r < endRow; ++r) {
            const Vec start = map.at(0.5, r + 0.5);
            for (int c = 0; c < target.width; ++c) {
                const Vec p{start.x + c * map.perColumn.x, start.y + c * map.perColumn.y};
                if (p.x >= 0 && p.x < source.width && p.y >= 0 && p.y < source.height)
                    sampleBilinear(source, p, target.pixel(c, r));
            }
        }
    });
    return target;
}

Samples16 resample16(Samples16 source, const CropTransform& crop)
{
    if (isIdentityCrop(crop)) return source;

    const CropGeometry g = cropGeometry(source.width, source.height, crop);
    Samples16 target{g.outW, g.outH, std::vector<std::uint16_t>(std::size_t(g.outW) * std::size_t(g.outH) * 4)};
    if (source.width <= 0 || source.height <= 0) return target; // no edge pixel to repeat

    const AffineMap map = targetToSource(source.width, source.height, g, crop, g.rad);
    forRowBands(target.height, target.width, [&](int firstRow, int endRow) {
        for (int r = firstRow; r < endRow; ++r) {
            const Vec start = map.at(0.5, r + 0.5);
            std::uint16_t* out = target.samples.data() + std::size_t(r) * std::size_t(target.width) * 4;
            for (int c = 0; c < target.width; ++c, out += 4) {
                const int x = nearestIndex(start.x + c * map.perColumn.x, source.width);
                const int y = nearestIndex(start.y + c * map.perColumn.y, source.height);
                const std::uint16_t* in =
                    source.samples.data() + (std::size_t(y) * std::size_t(source.width) + std::size_t(x)) * 4;
                std::copy_n(in, 4, out);
            }
        }
    });
    return target;
}

} // namespace brelo
