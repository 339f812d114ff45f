/*
 * Creates adjustment layers and resets their parameters. A reset copies the layer and replaces
 * only the parameter record of its kind: through visitLayerRecord for most kinds, and by hand for
 * kinds whose user-chosen inputs must survive.
 */
#include "adjustment_layer.h"

#include "ids.h"
#include "layer_record.h"

#include <type_traits>

namespace brelo {

LayerParams defaultLayerParams() { return {}; }

AdjustmentLayer makeLayer(LayerKind kind)
{
    AdjustmentLayer layer;
    layer.id = newID();
    layer.kind = kind;
    layer.name = layerKindName(kind);
    return layer;
}

AdjustmentLayer resetLayerParams(const AdjustmentLayer& layer)
{
    AdjustmentLayer out = layer;
    LayerParams& p = out.params;
    switch (layer.kind) {
    case LayerKind::lut:
        p.lut.intensity = 100;
        break;
    case LayerKind::matchColor:
        p.matchColor.luminance = 100;
        p.matchColor.intensity = 100;
        p.matchColor.fade = 0;
        p.matchColor.neutralize = false;
        break;
    case LayerKind::replaceColor:
        // The designated initializer keeps the target and returns every other field to its
        // default.
        p.replaceColor = ReplaceColorParams{.target = p.replaceColor.target};
        break;
    case LayerKind::invert:
    case LayerKind::desaturate:
    case LayerKind::equalize: // the computed curve is data, not a setting
        break;
    default:
        // The generic lambda assigns a default-constructed object of the record's own type to
        // whichever record the kind selects.
        visitLayerRecord(p, layer.kind, [](auto& record) { record = std::remove_reference_t<decltype(record)>{}; });
    }
    return out;
}

} // namespace brelo
