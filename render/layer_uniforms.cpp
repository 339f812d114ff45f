#include "render/layer_uniforms.h"

#include <algorithm>

namespace brelo {
namespace {

// Where each kind fills u_p, u_c, u_flags, its table rows and its LUT. The layer
// program shades no kind yet and passes their colours through, so nothing is packed.
void packKind(const AdjustmentLayer&, const LutStore&, LayerUniforms&) {}

} // namespace

bool layerIsActive(const AdjustmentLayer& layer)
{
    return layer.visible && layer.opacity > 0;
}

LayerUniforms layerUniforms(const AdjustmentLayer& layer, const LutStore& luts)
{
    LayerUniforms uniforms;
    uniforms.kind = layerKindInfo(layer.kind).shaderCode;
    uniforms.opacity = float(std::clamp(layer.opacity / 100, 0.0, 1.0));
    uniforms.blend = static_cast<int>(layer.blendMode);
    packKind(layer, luts, uniforms);
    return uniforms;
}

} // namespace brelo
