#pragma once

#include "layer_kind.h"
#include "layer_params.h"

#include <tuple>

namespace brelo {

// Calls `visit` with the parameter record of `kind` (const or not, as `params` is);
// nothing happens for the kinds without a record.
template <class Params, class Visit>
void visitLayerRecord(Params& params, LayerKind kind, Visit visit)
{
    const std::string_view key = layerKindId(kind);
    std::apply([&](const auto&... f) { ((f.key == key ? visit(params.*(f.member)) : void()), ...); },
               LayerParams::fields());
}

} // namespace brelo
