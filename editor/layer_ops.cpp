/*
 * Layer-stack edits written as value functions. Each one copies the EditState, changes the copy's
 * layer vector and returns it, so the input is never modified. The stack is stored bottom first,
 * so index + 1 is directly above; reorderDisplay works on a reversed copy to match display order.
 * Layers are shared pointers: copies share the layers they leave unchanged, and a changed layer is
 * replaced with a newly shared object rather than edited in place. Lookups are linear id searches
 * through layerIndex.
 */
#include "layer_ops.h"

#include "ui_texts.h"

#include "model/ids.h"

#include <algorithm>

namespace brelo {

std::optional<std::size_t> layerIndex(const EditState& state, const std::string& id)
{
    // With duplicate ids, the lowest match wins.
    for (std::size_t i = 0; i < state.layers.size(); ++i)
        if (state.layers[i]->id == id) return i;
    return std::nullopt;
}

Shared<AdjustmentLayer> findLayer(const EditState& state, const std::string& id)
{
    const auto i = layerIndex(state, id);
    return i ? state.layers[*i] : nullptr;
}

std::string newLayerName(const EditState& state, LayerKind kind)
{
    const auto count = std::count_if(state.layers.begin(), state.layers.end(), [&](const auto& l) { return l->kind == kind; });
    const std::string name = layerKindName(kind);
    // Example: with two Curves layers present, count is 2 and the result is "Curves 3"; with none
    // it is the plain kind name.
    return count == 0 ? name : name + " " + std::to_string(count + 1);
}

namespace {

// Above the selected layer when it exists, else on top.
std::size_t insertionPoint(const EditState& state, const LayerSelection& selection)
{
    if (selection) {
        // A selection whose id is not in the stack falls through to the top.
        if (const auto i = layerIndex(state, *selection)) return *i + 1;
    }
    return state.layers.size();
}

} // namespace

LayerEdit addLayer(const EditState& state, const LayerSelection& selection, AdjustmentLayer layer)
{
    EditState next = state;
    const std::string id = layer.id;
    next.layers.insert(next.layers.begin() + static_cast<std::ptrdiff_t>(insertionPoint(state, selection)),
                       share(std::move(layer)));
    return {std::move(next), id};
}

LayerEdit deleteLayer(const EditState& state, const LayerSelection& selection, const std::string& id)
{
    const auto i = layerIndex(state, id);
    // For an unknown id, the selection is returned unchanged along with the state.
    if (!i) return {state, selection};
    EditState next = state;
    next.layers.erase(next.layers.begin() + static_cast<std::ptrdiff_t>(*i));
    // Deleting a layer that is not selected keeps the current selection.
    if (selection != id) return {std::move(next), selection};
    if (next.layers.empty()) return {std::move(next), std::nullopt};
    // Example: deleting the selected layer at index 2 selects the new index 1, the layer that was
    // below it. Deleting the bottom layer (index 0) selects the new bottom.
    const std::size_t below = *i == 0 ? 0 : *i - 1;
    LayerSelection newSelection = next.layers[below]->id;
    return {std::move(next), std::move(newSelection)};
}

LayerEdit duplicateLayer(const EditState& state, const LayerSelection& selection, const std::string& id)
{
    const auto i = layerIndex(state, id);
    if (!i) return {state, selection};
    // The copy gets a fresh id so both layers stay distinct, and it is placed directly above the
    // original.
    AdjustmentLayer copy = *state.layers[*i];
    copy.id = newID();
    copy.name += std::string(localized(texts::layerCopySuffix));
    const std::string copyId = copy.id;
    EditState next = state;
    next.layers.insert(next.layers.begin() + static_cast<std::ptrdiff_t>(*i + 1), share(std::move(copy)));
    return {std::move(next), copyId};
}

EditState moveLayer(const EditState& state, const std::string& id, bool up)
{
    const auto i = layerIndex(state, id);
    if (!i) return state;
    // Up means a higher index, because the stack is stored bottom first. Moving past the top or
    // below the bottom returns the state unchanged.
    const std::ptrdiff_t target = static_cast<std::ptrdiff_t>(*i) + (up ? 1 : -1);
    if (target < 0 || target >= static_cast<std::ptrdiff_t>(state.layers.size())) return state;
    EditState next = state;
    std::swap(next.layers[*i], next.layers[static_cast<std::size_t>(target)]);
    return next;
}

EditState reorderDisplay(const EditState& state, std::size_t from, std::size_t to)
{
    const std::size_t n = state.layers.size();
    if (from >= n || to >= n) return state;
    EditState next = state;
    // Example: stored [A,B,C] becomes display [C,B,A]. Moving from 0 to 2 gives [B,A,C], stored
    // back as [C,A,B], so C goes from top to bottom.
    std::vector<Shared<AdjustmentLayer>> display(state.layers.rbegin(), state.layers.rend());
    auto moved = display[from];
    display.erase(display.begin() + static_cast<std::ptrdiff_t>(from));
    display.insert(display.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
    next.layers.assign(display.rbegin(), display.rend());
    return next;
}

EditState replaceLayer(const EditState& state, const std::string& id, AdjustmentLayer layer)
{
    const auto i = layerIndex(state, id);
    if (!i) return state;
    EditState next = state;
    next.layers[*i] = share(std::move(layer));
    return next;
}

EditState withNewLayerIds(const EditState& state)
{
    EditState next = state;
    for (auto& layer : next.layers) {
        // Each layer is copied rather than renamed in place, because the original state and others
        // share these layer objects.
        AdjustmentLayer copy = *layer;
        copy.id = newID();
        layer = share(std::move(copy));
    }
    return next;
}

} // namespace brelo
