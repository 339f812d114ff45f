#pragma once

#include "model/edit_state.h"

#include <optional>
#include <string>

namespace brelo {

// Layer-stack edits as pure functions: each returns the new state and the layer
// selection that goes with it. Layers are found by id, never by position; an unknown
// id returns the state unchanged (the very same value).

using LayerSelection = std::optional<std::string>;

struct LayerEdit {
    EditState state;
    LayerSelection selection;
};

std::optional<std::size_t> layerIndex(const EditState& state, const std::string& id);
Shared<AdjustmentLayer> findLayer(const EditState& state, const std::string& id);

// A new layer named after its kind, numbered when that kind is already present
// ("Curves 2"), directly above the selected layer or on top; the new layer is selected.
LayerEdit addLayer(const EditState& state, const LayerSelection& selection, AdjustmentLayer layer);
LayerEdit deleteLayer(const EditState& state, const LayerSelection& selection, const std::string& id);
LayerEdit duplicateLayer(const EditState& state, const LayerSelection& selection, const std::string& id);
EditState moveLayer(const EditState& state, const std::string& id, bool up);
// Positions in display order: the top of the stack first.
EditState reorderDisplay(const EditState& state, std::size_t from, std::size_t to);
EditState replaceLayer(const EditState& state, const std::string& id, AdjustmentLayer layer);

// A copy whose layers all have new ids (applying adjustments from elsewhere).
EditState withNewLayerIds(const EditState& state);

// The display name of a new layer of `kind` given the layers already present.
std::string newLayerName(const EditState& state, LayerKind kind);

} // namespace brelo
