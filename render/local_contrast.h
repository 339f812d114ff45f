#pragma once

#include "render/gpu.h"
#include "render/region_frame.h"

namespace brelo {

// Passes of the `local` program, each against a Gaussian blur of its input (placed by
// `frame`). Each takes `input` (released to the pool) and returns the new target;
// output floored at −0.5.

// Local contrast: amount > 0 sharpens against a blur of σ = max(0.8, radius) by
// amount·factor; amount < 0 softens toward a blur of σ = 0.6·max(0.8, radius), by
// min(1, −amount·factor·1.1). Nothing is drawn at amount 0.
RenderTarget localContrast(Gpu& gpu, RenderTarget input, const RegionFrame& frame, double amount, double radius,
                           double factor);

// Unsharp mask on every channel: c + (c − blur)·amount.
RenderTarget unsharpMask(Gpu& gpu, RenderTarget input, const RegionFrame& frame, double sigma, double amount);

// The basic `sharpen` (0..100): luminance detail only, so edges gain no colour fringes.
RenderTarget unsharp(Gpu& gpu, RenderTarget input, const RegionFrame& frame, double sharpen);

// Sharpening's blur σ: 1.69 pixels up to a 2200-pixel reference, growing with S above.
double sharpenSigma(double refLongSide);

} // namespace brelo
