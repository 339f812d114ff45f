#pragma once

#include "develop_reference.h"
#include "render/renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace brelo::test {

// One renderer per test process (ctest runs each test in its own).
Renderer& sharedRenderer();

// Every 17th level of red, green and blue: 16³ colours on a 64 × 64 image.
Bitmap paletteImage();
Bitmap solidImage(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b);

EditState editBasic(const std::function<void(BasicSettings&)>& change);

// The whole image at its own size, no crop.
RenderOptions wholeImage(int w, int h);

// The largest difference, in 8-bit steps, between a rendered bitmap and the
// reference output of each source pixel; where the reference offers several
// acceptable outputs, the nearest counts.
double maxStepsFromReference(const Bitmap& source, const Bitmap& rendered,
                             const std::function<std::vector<Rgb>(const Rgb&)>& reference);

Rgb encodedAt(const Bitmap& image, int x, int y);

// A 16-bit render and its encoded colours (0..1), row by row, top row first.
Samples16 render16(const SourceTexture& tex, const EditState& state, const RenderOptions& options);
std::vector<Rgb> encodedPixels(const Samples16& image);

} // namespace brelo::test
