#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brelo::host {

// One developed image: width × height × 3 half floats (IEEE binary16 bit patterns),
// RGB interleaved, rows top first, linear light in sRGB primaries with 1.0 at the
// white point, after the host's tone curve.
struct RawImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> rgbHalf;
};

struct RawDecodeResult {
    int fullWidth = 0; // the developed, upright size
    int fullHeight = 0;
    std::vector<RawImage> images; // one per requested size, in request order
};

// Develops a camera raw file once (the format is told by the content, not the name)
// and returns it upright at every requested long-edge size: 0, or a size not below
// the long edge, gives the full size; nothing is enlarged. With no sizes only the
// full size is reported. The file is memory-mapped, not read.
// Blocking, uses every core; safe to call from any thread. Throws Error: "Could not
// read" or "Could not decode" with the path and the system's or decoder's words, or
// "Caught a panic while decoding." when the decoder itself faults.
RawDecodeResult rawDecode(const std::string& path, const std::vector<std::uint32_t>& sizes);

} // namespace brelo::host
