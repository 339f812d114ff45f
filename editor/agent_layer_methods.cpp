// Agent methods on adjustment layers.
#include "agent_handler.h"

#include "agent_params.h"
#include "editor_controller.h"
#include "text_format.h"
#include "ui_texts.h"

#include "model/edit_state_json.h"
#include "model/error.h"

#include <algorithm>
#include <cmath>

namespace brelo {

using namespace agent;

namespace {

// The members every layer-changing method takes: name, visibility, opacity, blend
// mode and the parameters of the layer's own kind, merged into what it has.
void applyLayerFields(AdjustmentLayer& layer, const OrderedJson& params)
{
    // Each member is applied only when present with the right type. An absent or mistyped member
    // leaves the layer's value as it was.
    if (const auto v = text(params, "name")) layer.name = *v;
    if (const auto v = flag(params, "visible")) layer.visible = *v;
    // Opacity is kept to 0–100: 150 becomes 100 and -5 becomes 0.
    if (const auto v = number(params, "opacity")) layer.opacity = std::clamp(*v, 0.0, 100.0);
    // An unrecognised blend mode id keeps the current mode instead of failing the request.
    if (const auto v = text(params, "blend_mode")) layer.blendMode = blendModeFromId(*v).value_or(layer.blendMode);
    // The kind-specific params are turned into JSON, the patch is merged over them, and the result
    // is written back for the same kind. A patch naming one member therefore changes only that
    // member.
    if (const OrderedJson* patch = object(params, "params"))
        setLayerRecord(layer.params, layer.kind, Json(mergeParams(layerRecordJson(layer.params, layer.kind), *patch)));
}

// Answers with the layer as the state now holds it, once its LUT file (if any) is
// registered, and toasts what was done to it.
void finishLayerChange(EditorController& c, const std::string& id, const TextPair& toast, const AgentReply& reply)
{
    // Looks the layer up again when it runs, so the reply shows the state after any LUT load. It
    // fails if the layer has gone in between.
    const auto answer = [&c, id, &toast, reply] {
        const auto layer = findLayer(c.state(), id);
        if (!layer) {
            reply.fail("Layer not found");
            return;
        }
        c.showToast(formatText(toast, {{"name", layer->name}}));
        reply.ok({{"layer", Json(toJson(*layer))}});
    };
    const auto layer = findLayer(c.state(), id);
    // Only a LUT layer with a path waits for its file to load; every other layer answers at once.
    if (layer && layer->kind == LayerKind::lut && layer->params.lut.path)
        c.ensureLUTsLoaded(c.state(), answer);
    else
        answer();
}

} // namespace

void AgentHandler::addLayer(const OrderedJson& params, const AgentReply& reply)
{
    requireImage();
    const auto kindId = text(params, "kind");
    const auto kind = kindId ? layerKindFromId(*kindId) : std::nullopt;
    // A missing kind and an unknown kind id fail with the same message.
    if (!kind) throw Error("Invalid or missing 'kind'");

    const EditState& state = c_.state();
    AdjustmentLayer layer = makeLayer(*kind);
    applyLayerFields(layer, params);
    // The generated default name replaces an absent or empty name, including an empty name that
    // applyLayerFields just set.
    if (!nonEmptyText(params, "name")) layer.name = newLayerName(state, *kind);
    // An equalize layer without a supplied curve takes one from the current histogram. That curve
    // is empty when there is no histogram yet.
    if (*kind == LayerKind::equalize && layer.params.equalize.curve.empty())
        layer.params.equalize.curve = c_.equalizeCurve();

    // The id is copied before the layer is moved into the state.
    const std::string id = layer.id;
    const auto index = number(params, "index");
    EditState next;
    // An index from 0 to size inserts there, with size appending at the end, and a fraction
    // truncates, so 1.7 inserts at 1. With 3 layers, index 3 appends, while index 4, a negative
    // index or no index uses addLayer's placement relative to the selection.
    if (index && *index >= 0 && *index <= static_cast<double>(state.layers.size())) {
        next = state;
        next.layers.insert(next.layers.begin() + static_cast<std::ptrdiff_t>(*index), share(std::move(layer)));
    } else {
        // The selection that addLayer returns is dropped; selectLayer below sets it instead.
        next = brelo::addLayer(state, c_.selectedLayerID(), std::move(layer)).state;
    }
    c_.setState(std::move(next));
    c_.selectLayer(id);
    finishLayerChange(c_, id, texts::agent::addedLayer, reply);
}

void AgentHandler::updateLayer(const OrderedJson& params, const AgentReply& reply)
{
    requireImage();
    const auto id = text(params, "layer_id");
    const auto layer = id ? findLayer(c_.state(), *id) : nullptr;
    if (!layer) throw Error("Layer not found");
    // Existence is checked above because updateLayer ignores unknown ids silently and would leave
    // nothing to report.
    c_.updateLayer(*id, [&](AdjustmentLayer& l) { applyLayerFields(l, params); });
    c_.selectLayer(*id);
    finishLayerChange(c_, *id, texts::agent::updatedLayer, reply);
}

void AgentHandler::layerAction(const OrderedJson& params, const AgentReply& reply)
{
    requireImage();
    const auto id = text(params, "layer_id");
    if (!id || !findLayer(c_.state(), *id)) throw Error("Layer not found");
    // A missing action becomes "" and falls through to the unknown-action error.
    const std::string action = text(params, "action").value_or("");
    if (action == "delete")
        c_.deleteLayer(*id);
    else if (action == "duplicate")
        c_.duplicateLayer(*id);
    else if (action == "move_up")
        c_.moveLayer(*id, true);
    else if (action == "move_down")
        c_.moveLayer(*id, false);
    else if (action == "select")
        c_.selectLayer(*id);
    else
        throw Error("Unknown layer action '" + action + "'");
    // Every action runs synchronously, so layers_count is the count after the action.
    reply.ok({{"ok", true}, {"layers_count", c_.state().layers.size()}});
}

} // namespace brelo
