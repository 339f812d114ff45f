#include "render/effect_passes.h"

namespace brelo {

RenderTarget detailPasses(Gpu&, RenderTarget input, const BasicSettings&, double)
{
    return input;
}

RenderTarget spatialLayer(Gpu&, RenderTarget input, const AdjustmentLayer&, double)
{
    return input;
}

RenderTarget finishPass(Gpu&, RenderTarget input, const BasicSettings&, const RenderOptions&)
{
    return input;
}

} // namespace brelo
