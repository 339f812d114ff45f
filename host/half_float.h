#pragma once

#include <cstddef>
#include <cstdint>

namespace brelo::host {

// IEEE 754 binary16 bit patterns, the form in which developed samples travel.

// The nearest half to f, ties to even; beyond the half range gives ±infinity and a
// NaN stays a NaN (quieted, sign and top payload bits kept, as the F16C instructions do).
std::uint16_t halfFromFloat(float f);

// Exact: every half is a float.
float floatFromHalf(std::uint16_t h);

// halfFromFloat over n samples, with the processor's F16C instructions when it has
// them; the results are identical either way.
void halvesFromFloats(const float* in, std::uint16_t* out, std::size_t n);

} // namespace brelo::host
