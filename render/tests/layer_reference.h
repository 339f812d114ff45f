#pragma once

#include "develop_reference.h"
#include "model/adjustment_layer.h"
#include "model/cube_lut.h"

namespace brelo::test {

// One pass of a per-pixel layer in double precision, written from the formulas rather
// than from the shader: the encoded input colour (0..1) to the encoded output, with
// the kind's function, the blend mode and the opacity. `lut` is what the renderer
// holds under a lut layer's path (null: not loaded).
Rgb layerPixel(const Rgb& encoded, const AdjustmentLayer& layer, const CubeLUT* lut = nullptr);

// The blend of a layer's result (top) over its input (base), both encoded.
Rgb blendPixel(const Rgb& base, const Rgb& top, BlendMode mode);

} // namespace brelo::test
