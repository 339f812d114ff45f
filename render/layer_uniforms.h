#pragma once

#include "model/adjustment_layer.h"
#include "model/tone_curve.h"
#include "render/lut_store.h"

#include <GLES3/gl3.h>

#include <array>
#include <vector>

namespace brelo {

// Rows of the layer program's table texture: the curves' rows and the equalize row.
inline constexpr int kMasterCurveRow = 0; // red, green and blue follow
inline constexpr int kEqualizeRow = 4;

// One row that a pass writes into the table texture before it draws.
struct TableRow {
    int row = 0;
    CurveTable texels{};

    bool operator==(const TableRow&) const = default;
};

// The inputs of one pass of the `layer` program.
struct LayerUniforms {
    int kind = 0;       // u_kind: 100 basic tone, a layer kind's shader code, else pass-through
    float opacity = 1;  // u_opacity, 0..1
    int blend = 0;      // u_blend, the blend code
    std::array<float, 64> p{}; // u_p
    std::array<float, 36> c{}; // u_c, 12 colours
    int flags = 0;             // u_flags
    GLuint lut = 0;            // 3D texture for unit 3; 0 binds the empty LUT
    std::vector<TableRow> rows; // only the rows this pass reads
};

// Hidden layers and layers at opacity 0 or below cost nothing.
bool layerIsActive(const AdjustmentLayer& layer);

// The pass inputs of a per-pixel layer: its kind's code, opacity, blend mode and the
// kind's own parameter packing. A lut layer whose file `luts` does not hold, a match
// layer without both statistics and an equalize layer without its 256-value curve
// leave their data slots at zero, which the shader reads as "pass through".
LayerUniforms layerUniforms(const AdjustmentLayer& layer, const LutStore& luts);

} // namespace brelo
