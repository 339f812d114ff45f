/*
 * Writes edit states and layers to ordered JSON and reads them back leniently. Reading starts from
 * defaults and keeps only members that read correctly. Basic settings go through the BASIC_FIELDS
 * table, and unknown keys are stored in extra. The crop is read member by member. Layers are read
 * one at a time, and entries without a known kind are dropped. A layer read without an id gets a
 * fresh one, and one without a name gets its kind's name.
 */
#include "edit_state_json.h"

#include "ids.h"
#include "layer_record.h"

#include <algorithm>
#include <cmath>

namespace brelo {

namespace {

OrderedJson basicToJson(const BasicSettings& basic)
{
    OrderedJson out = OrderedJson::object();
    // Table order comes first, then the carried unknown members in their stored order.
    for (const auto& f : BASIC_FIELDS) out[std::string(f.key)] = jsonNumber(basic.*(f.member));
    for (const auto& [key, value] : basic.extra.items()) out[key] = value;
    return out;
}

OrderedJson cropToJson(const CropTransform& c)
{
    return {{"x", jsonNumber(c.x)},
            {"y", jsonNumber(c.y)},
            {"width", jsonNumber(c.width)},
            {"height", jsonNumber(c.height)},
            {"straighten", jsonNumber(c.straighten)},
            {"quarterTurns", c.quarterTurns},
            {"flipH", c.flipH},
            {"flipV", c.flipV}};
}

// Known settings are copied only when they are numbers (anything else keeps the
// default the renderer can use); unknown members ride along untouched.
BasicSettings readBasic(const Json& in)
{
    BasicSettings basic;
    if (!in.is_object()) return basic;
    for (const auto& [key, value] : in.items()) {
        // A linear search of the field table for each incoming key.
        const auto known = std::find_if(BASIC_FIELDS.begin(), BASIC_FIELDS.end(), [&](const auto& f) { return f.key == key; });
        if (known == BASIC_FIELDS.end())
            basic.extra[key] = value;
        else
            readJson(value, basic.*(known->member));
    }
    return basic;
}

// Rounded (halves up) and brought into 0..3, positive for negative turns.
int normalizeQuarterTurns(double turns)
{
    // NaN or infinite turns count as no turn.
    if (!std::isfinite(turns)) return 0;
    // Examples: 2.5 rounds to 3 and stays 3; −1 gives fmod −1, lifted to 3; 5.4 rounds to 5,
    // giving 1.
    double m = std::fmod(std::floor(turns + 0.5), 4.0);
    if (m < 0) m += 4;
    return static_cast<int>(m);
}

CropTransform readCrop(const Json& in)
{
    CropTransform crop;
    if (!in.is_object()) return crop;
    const auto read = [&](const char* key, auto& target) {
        if (const auto it = in.find(key); it != in.end()) readJson(*it, target);
    };
    read("x", crop.x);
    read("y", crop.y);
    read("width", crop.width);
    read("height", crop.height);
    read("straighten", crop.straighten);
    read("flipH", crop.flipH);
    read("flipV", crop.flipV);
    // Read as a double and then normalised, so fractional and negative turns both end up in 0..3.
    double turns = 0;
    read("quarterTurns", turns);
    crop.quarterTurns = normalizeQuarterTurns(turns);
    return crop;
}

// Gradient stops read without an id get one; a null list of stops is an empty one.
void settleStops(GradientMapParams& gradientMap, const Json& incoming)
{
    // Only an explicit null clears the stops; absent stops keep whatever readJson left.
    if (const auto s = incoming.find("stops"); s != incoming.end() && s->is_null()) gradientMap.stops.clear();
    for (auto& stop : gradientMap.stops) {
        if (stop.id.empty()) stop.id = newID();
    }
}

LayerParams readParams(const Json& in)
{
    LayerParams params = defaultLayerParams();
    if (!in.is_object()) return params;
    readJson(in, params);
    // Stop ids are settled only when gradientMap is present as an object.
    if (const auto gm = in.find("gradientMap"); gm != in.end() && gm->is_object()) settleStops(params.gradientMap, *gm);
    return params;
}


std::optional<AdjustmentLayer> readLayer(const Json& in)
{
    if (!in.is_object()) return std::nullopt;
    const auto kindIt = in.find("kind");
    // A missing, non-string or unknown kind returns nullopt, and normalizeEditState drops the
    // entry.
    if (kindIt == in.end() || !kindIt->is_string()) return std::nullopt;
    const auto kind = layerKindFromId(kindIt->get<std::string>());
    if (!kind) return std::nullopt;

    AdjustmentLayer layer;
    layer.kind = *kind;
    if (const auto p = in.find("params"); p != in.end()) layer.params = readParams(*p);
    // A missing or unreadable id gets a new one, so reading the same id-less JSON twice gives
    // different ids.
    if (const auto id = in.find("id"); id == in.end() || !readJson(*id, layer.id)) layer.id = newID();
    if (const auto name = in.find("name"); name == in.end() || !readJson(*name, layer.name))
        layer.name = layerKindName(*kind);
    const auto visible = in.find("visible");
    // Visible unless the member is exactly boolean false; a string "false" or a 0 leaves the layer
    // visible.
    layer.visible = !(visible != in.end() && visible->is_boolean() && !visible->get<bool>());
    if (const auto opacity = in.find("opacity"); opacity != in.end()) readJson(*opacity, layer.opacity);
    if (const auto mode = in.find("blendMode"); mode != in.end() && mode->is_string())
        layer.blendMode = blendModeFromId(mode->get<std::string>()).value_or(BlendMode::normal);
    return layer;
}

const Json& member(const Json& object, const char* key)
{
    // A static null Json stands in for absent keys, so the readers get a non-object and return
    // their defaults.
    static const Json absent;
    const auto it = object.find(key);
    return it == object.end() ? absent : *it;
}

} // namespace

OrderedJson layerRecordJson(const LayerParams& params, LayerKind kind)
{
    OrderedJson out;
    visitLayerRecord(params, kind, [&](const auto& record) { out = writeJson(record); });
    return out;
}

void setLayerRecord(LayerParams& params, LayerKind kind, const Json& record)
{
    visitLayerRecord(params, kind, [&](auto& target) {
        using Record = std::remove_reference_t<decltype(target)>;
        // Starts from a default record rather than the current one, so members absent from the
        // JSON reset to their defaults.
        Record fresh{};
        readJson(record, fresh);
        if constexpr (std::is_same_v<Record, GradientMapParams>) settleStops(fresh, record);
        target = std::move(fresh);
    });
}

OrderedJson toJson(const AdjustmentLayer& layer)
{
    return {{"id", layer.id},
            {"kind", layerKindId(layer.kind)},
            {"name", layer.name},
            {"visible", layer.visible},
            {"opacity", jsonNumber(layer.opacity)},
            {"blendMode", blendModeId(layer.blendMode)},
            {"params", writeJson(layer.params)}};
}

OrderedJson toJson(const EditState& state)
{
    OrderedJson layers = OrderedJson::array();
    for (const auto& layer : state.layers) layers.push_back(toJson(*layer));
    // OrderedJson keeps the written order: basic, then layers, then crop.
    return {{"basic", basicToJson(*state.basic)}, {"layers", std::move(layers)}, {"crop", cropToJson(state.crop)}};
}

EditState normalizeEditState(const Json& value)
{
    if (!value.is_object()) return defaultEditState();
    EditState state;
    state.basic = share(readBasic(member(value, "basic")));
    state.crop = readCrop(member(value, "crop"));
    if (const Json& layers = member(value, "layers"); layers.is_array()) {
        for (const auto& entry : layers) {
            if (auto layer = readLayer(entry)) state.layers.push_back(share(std::move(*layer)));
        }
    }
    return state;
}

} // namespace brelo
