#pragma once

#include <cstdint>
#include <functional>

namespace brelo::host {

struct ImageSize {
    int width = 0;
    int height = 0;

    bool operator==(const ImageSize&) const = default;
};

// The size for a requested long edge: the full size for 0 or anything not below the
// long edge (never enlarged), else the long edge scaled to `longEdge` with the
// aspect kept (rounded, halves away from zero, at least 1).
ImageSize reducedSize(ImageSize full, std::uint32_t longEdge);

// A row of linear RGB floats, width × 3 interleaved, by row index. Rows travel
// through these instead of whole images so that no full-size float copy is ever
// made. Both are called from several threads at once, each time for a different row.
using RowReader = std::function<void(int y, float* rgb)>;
using RowWriter = std::function<void(int y, const float* rgb)>;

// Each target pixel becomes the plain average of its box of source pixels; every
// source row is read once. Uses every core.
void boxReduce(ImageSize source, const RowReader& read, ImageSize target, const RowWriter& write);

} // namespace brelo::host
