#pragma once

#include "blend_mode.h"
#include "layer_kind.h"
#include "layer_params.h"

#include <string>

namespace brelo {

struct AdjustmentLayer {
    std::string id; // identity of the layer; never its position in the stack
    LayerKind kind = LayerKind::curves;
    std::string name; // fixed in the language current when the layer was made
    bool visible = true;
    double opacity = 100; // percent; at 0 or below the layer is skipped
    BlendMode blendMode = BlendMode::normal;
    LayerParams params;

    bool operator==(const AdjustmentLayer&) const = default;
};

// A new layer of a kind: fresh id, the kind's display name, visible, 100 %, normal.
AdjustmentLayer makeLayer(LayerKind kind);
LayerParams defaultLayerParams();

// "Reset Settings": only the record of the layer's own kind returns to its defaults,
// keeping what the user chose outside the sliders (a LUT file, a match reference, a
// replace target).
AdjustmentLayer resetLayerParams(const AdjustmentLayer& layer);

} // namespace brelo
