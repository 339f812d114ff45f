#pragma once

#include "model/adjustment_layer.h"
#include "render/lut_store.h"

#include <GLES3/gl3.h>

#include <array>

namespace brelo {

// The inputs of one pass of the `layer` program.
struct LayerUniforms {
    int kind = 0;       // u_kind: 100 basic tone, a layer kind's shader code, else pass-through
    float opacity = 1;  // u_opacity, 0..1
    int blend = 0;      // u_blend, the blend code
    std::array<float, 64> p{}; // u_p
    std::array<float, 36> c{}; // u_c, 12 colours
    int flags = 0;             // u_flags
    GLuint lut = 0;            // 3D texture for unit 3; 0 binds the empty LUT
};

// Hidden layers and layers at opacity 0 or below cost nothing.
bool layerIsActive(const AdjustmentLayer& layer);

// The pass inputs of a per-pixel layer: its kind's code, opacity, blend mode and the
// kind's own parameter packing.
LayerUniforms layerUniforms(const AdjustmentLayer& layer, const LutStore& luts);

} // namespace brelo
