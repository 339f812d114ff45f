#pragma once

#include "edit_state.h"
#include "json_codec.h"

namespace brelo {

// The JSON form of an edit, fields in their declared order: what agents read and
// preset files hold.
OrderedJson toJson(const EditState& state);
OrderedJson toJson(const AdjustmentLayer& layer);

// Makes a complete, well-formed EditState of any parsed JSON value that comes from
// outside. Never fails and never clamps: unknown kinds are dropped, bad ids are
// regenerated, bad blend modes become normal, absent or mistyped parts take their
// defaults. Layer ids are kept.
EditState normalizeEditState(const Json& value);

// The parameter record of one kind, in its JSON form; null for the kinds without one.
OrderedJson layerRecordJson(const LayerParams& params, LayerKind kind);
// Replaces the record of `kind` by `record` read over that kind's defaults, as
// normalisation reads it. Other kinds' records stay.
void setLayerRecord(LayerParams& params, LayerKind kind, const Json& record);

} // namespace brelo
