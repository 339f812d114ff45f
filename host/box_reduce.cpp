/*
 * Shrinks an RGB float image by box averaging, with rows passed through the caller's callbacks.
 * Span tables, built once for each axis, map each target column and row to a half-open source
 * range. Each thread takes a share of the target rows, sums the source rows in each row's span,
 * and divides by the box area before writing.
 */
#include "box_reduce.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brelo::host {

namespace {

// A half-open source range [begin, end) that is never empty.
struct Span {
    int begin = 0;
    int end = 0;
};

// Source spans of the target cells along one axis; boundaries in double precision so
// that large images divide exactly as the size arithmetic does.
std::vector<Span> boxSpans(int sourceLength, int targetLength)
{
    std::vector<Span> spans(static_cast<std::size_t>(targetLength));
    for (int i = 0; i < targetLength; ++i) {
        const int begin = static_cast<int>(std::floor(i * static_cast<double>(sourceLength) / targetLength));
        const int next = static_cast<int>(std::floor((i + 1) * static_cast<double>(sourceLength) / targetLength));
        // At least one source index, so a target larger than its source repeats pixels rather than
        // dividing by zero; for example, a source of 10 into 4 gives 0–2, 2–5, 5–7 and 7–10.
        spans[i] = {begin, std::max(begin + 1, std::min(next, sourceLength))};
    }
    return spans;
}

} // namespace

ImageSize reducedSize(ImageSize full, std::uint32_t longEdge)
{
    const int longest = std::max(full.width, full.height);
    if (longEdge == 0 || longEdge >= static_cast<std::uint32_t>(longest)) return full;
    const double scale = static_cast<double>(longEdge) / longest;
    // For example, 6000×4000 reduced to 1500 has scale 0.25 and gives 1500×1000; a very thin strip
    // keeps its short side at 1.
    const auto side = [&](int length) { return std::max(1, static_cast<int>(std::round(scale * length))); };
    return {side(full.width), side(full.height)};
}

void boxReduce(ImageSize source, const RowReader& read, ImageSize target, const RowWriter& write)
{
    const std::vector<Span> columns = boxSpans(source.width, target.width);
    const std::vector<Span> rows = boxSpans(source.height, target.height);
#pragma omp parallel
    {
        // Buffers belong to each thread, so rows read and written at the same time never share
        // memory.
        std::vector<float> in(std::size_t(source.width) * 3);
        // Sums in double: a float total stops growing once it is 2^24 times a sample,
        // which a whole-frame average of a large photo reaches.
        std::vector<double> sums(std::size_t(target.width) * 3);
        std::vector<float> out(std::size_t(target.width) * 3);
#pragma omp for schedule(static)
        for (int y = 0; y < target.height; ++y) {
            // Cleared for each target row because this thread reuses the buffer.
            std::fill(sums.begin(), sums.end(), 0.0);
            for (int sy = rows[y].begin; sy < rows[y].end; ++sy) {
                read(sy, in.data());
                for (int x = 0; x < target.width; ++x) {
                    double* sum = &sums[std::size_t(x) * 3];
                    for (int sx = columns[x].begin; sx < columns[x].end; ++sx) {
                        sum[0] += in[sx * 3];
                        sum[1] += in[sx * 3 + 1];
                        sum[2] += in[sx * 3 + 2];
                    }
                }
            }
            const double boxRows = rows[y].end - rows[y].begin;
            for (int x = 0; x < target.width; ++x) {
                // The box area in source pixels; it is at least 1 because spans are never empty.
                const double count = boxRows * (columns[x].end - columns[x].begin);
                for (int c = 0; c < 3; ++c) out[x * 3 + c] = static_cast<float>(sums[std::size_t(x) * 3 + c] / count);
            }
            write(y, out.data());
        }
    }
}

} // namespace brelo::host
