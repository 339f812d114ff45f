#pragma once

#include "model/basic_settings.h"

#include <array>

namespace brelo::test {

using Rgb = std::array<double, 3>;

// The per-pixel develop maths in double precision, written from the formulas rather
// than from the renderer's code: an 8-bit-encoded source colour (0..1) to the
// encoded output colour (0..1) of a render with no neighbourhood pass.
// `skinToneMargin` widens (or, negative, narrows) the hue range in which vibrance
// halves its boost, for colours whose hue the GPU's float arithmetic may place on
// the other side of a boundary.
Rgb developPixel(const Rgb& encoded, const BasicSettings& basic, double skinToneMargin = 0);

// Tone helpers shared by the basic tone pass and the layers.
double contrastCurve(double v, double a);
Rgb vibrance(const Rgb& c, double amount, double skinToneMargin = 0);
Rgb saturate(const Rgb& c, double amount);

// The tone-recovery pass for one pixel (encoded, 0..1) whose neighbourhood has the
// encoded luma `neighbourhoodLuma`, with u_shadow and u_highlight.
Rgb toneRecoveryPixel(const Rgb& encoded, double neighbourhoodLuma, double shadow, double highlight);

} // namespace brelo::test
