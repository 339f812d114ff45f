// Agent methods that read and change the edit as a whole.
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

const BasicField* basicField(std::string_view key)
{
    // Linear search of BASIC_FIELDS by key; unknown keys give nullptr.
    const auto it = std::find_if(BASIC_FIELDS.begin(), BASIC_FIELDS.end(), [&](const auto& f) { return f.key == key; });
    return it == BASIC_FIELDS.end() ? nullptr : &*it;
}

Json basicJson(const BasicSettings& basic)
{
    EditState s;
    s.basic = share(basic);
    // Serialises through the whole-state JSON and keeps its "basic" member, so the reply uses the
    // same keys as get_edit_state.
    return Json(toJson(s)["basic"]);
}

} // namespace

void AgentHandler::getEditState(const OrderedJson&, const AgentReply& reply)
{
    requireImage();
    reply.ok({{"state", Json(toJson(c_.state()))},
              {"selected_layer_id", c_.selectedLayerID() ? Json(*c_.selectedLayerID()) : Json(nullptr)},
              {"active_basic_tab", c_.activeBasicTab()},
              {"compare_mode", c_.compareMode},
              {"zoom", c_.zoom()}});
}

void AgentHandler::setBasicAdjustments(const OrderedJson& params, const AgentReply& reply)
{
    requireImage();
    const OrderedJson* nested = object(params, "params");
    // The patch may be nested under "params" or given as the top-level params themselves.
    const OrderedJson& patch = nested ? *nested : params;
    const auto resetOthers = params.find("reset_others");
    // A truthy reset_others starts from the defaults; otherwise unlisted fields keep their current
    // values.
    BasicSettings basic = resetOthers != params.end() && truthy(*resetOthers) ? defaultBasicSettings() : *c_.state().basic;
    std::optional<int> tab;
    std::vector<std::string> keys;
    // Every key except reset_others is named in the toast, even unknown ones. Unknown keys change
    // nothing, and non-numeric values of known keys switch the tab but leave the value unchanged.
    // The first known key met decides the tab.
    for (const auto& [key, value] : patch.items()) {
        if (key != "reset_others") keys.push_back(key);
        const BasicField* field = basicField(key);
        if (!field) continue;
        if (!tab) tab = static_cast<int>(field->group);
        if (value.is_number()) basic.*(field->member) = value.get<double>();
    }
    // Layer selection is cleared, then the whole new BasicSettings is written in one setBasic
    // call.
    c_.selectLayer(std::nullopt);
    if (tab) c_.setActiveBasicTab(*tab);
    c_.setBasic([&](BasicSettings& b) { b = basic; });
    // The toast names at most three keys in sorted order: tint, contrast, exposure, shadows gives
    // "contrast, exposure, shadows".
    std::sort(keys.begin(), keys.end());
    keys.resize(std::min<std::size_t>(keys.size(), 3));
    std::string listed;
    for (const auto& k : keys) listed += (listed.empty() ? "" : ", ") + k;
    c_.showToast(formatText(texts::agent::basic, {{"keys", listed}}));
    reply.ok({{"basic", basicJson(*c_.state().basic)}, {"active_basic_tab", c_.activeBasicTab()}});
}

void AgentHandler::resetAdjustments(const OrderedJson& params, const AgentReply& reply)
{
    requireImage();
    // Anything other than "basic", including a missing scope, resets everything.
    const std::string scope = text(params, "scope") == "basic" ? "basic" : "all";
    if (scope == "basic") {
        c_.resetBasic();
        c_.selectLayer(std::nullopt);
    } else {
        c_.resetAll();
    }
    c_.showToast(std::string(localized(texts::agent::reset)));
    reply.ok({{"reset", scope}});
}

void AgentHandler::applyPreset(const OrderedJson& params, const AgentReply& reply)
{
    requireImage();
    // preset_key wins when both keys are given.
    if (const auto key = text(params, "preset_key")) {
        const auto look = findBuiltInLook(*key);
        if (!look) throw Error("Unknown preset_key");
        c_.applyBuiltInPreset(*look);
        c_.showToast(formatText(texts::agent::appliedLook, {{"name", look->name}}));
        reply.ok({{"preset", *key}, {"state", Json(toJson(c_.state()))}});
        return;
    }
    const auto path = text(params, "preset_path");
    if (!path) throw Error("Specify 'preset_key' or 'preset_path'");
    // The file is read asynchronously. The reply is sent from the callback, or through reply.fail
    // when the read or JSON parse fails. The path is captured by value for use after this method
    // returns.
    host::whenDone(
        c_.files().readFile(*path), &context_,
        [this, reply, path = *path](QByteArray text) {
            Json parsed;
            try {
                parsed = Json::parse(text.constData(), text.constData() + text.size());
            } catch (const std::exception& e) {
                reply.fail(e.what());
                return;
            }
            // The preset is normalised and its layers get new ids before it is applied.
            const EditState fresh = withNewLayerIds(normalizeEditState(parsed));
            c_.applyEditState(Json(toJson(fresh)), true);
            c_.showToast(std::string(localized(texts::agent::presetApplied)));
            reply.ok({{"preset_path", path}, {"state", Json(toJson(c_.state()))}});
        },
        reply.fail);
}

void AgentHandler::syncAdjustments(const OrderedJson& params, const AgentReply& reply)
{
    requireImage();
    const auto targets = params.find("target_session_ids");
    // With an explicit list, only string ids are applied, and "synced" reports the array's length.
    if (targets != params.end() && targets->is_array()) {
        for (const auto& id : *targets)
            if (id.is_string()) c_.applyCurrent(id.get<std::string>());
        reply.ok({{"synced", targets->size()}});
        return;
    }
    c_.applyCurrentToAll();
    // Reports the other sessions, never below zero: 3 sessions give 2, and 0 or 1 give 0.
    reply.ok({{"synced", std::max<std::size_t>(1, c_.sessionSummaries().size()) - 1}});
}

void AgentHandler::undo(const OrderedJson&, const AgentReply& reply)
{
    if (!c_.canUndo()) throw Error("Nothing to undo");
    c_.undo();
    c_.showToast(std::string(localized(texts::agent::undo)));
    reply.ok({{"can_undo", c_.canUndo()}, {"can_redo", c_.canRedo()}});
}

void AgentHandler::redo(const OrderedJson&, const AgentReply& reply)
{
    if (!c_.canRedo()) throw Error("Nothing to redo");
    c_.redo();
    c_.showToast(std::string(localized(texts::agent::redo)));
    reply.ok({{"can_undo", c_.canUndo()}, {"can_redo", c_.canRedo()}});
}

void AgentHandler::setCrop(const OrderedJson& params, const AgentReply& reply)
{
    requireImage();
    c_.selectLayer(std::nullopt);
    c_.setActiveBasicTab(kCropTab);
    if (flag(params, "reset") == true) {
        c_.resetCrop();
    } else {
        CropTransform crop = c_.state().crop;
        // x and y are clamped first, so width and height use the new origin. With x = 0.9, width
        // 0.5 becomes 0.1; with x = 0, width 0.01 becomes 0.05.
        if (const auto v = number(params, "x")) crop.x = std::clamp(*v, 0.0, 0.95);
        if (const auto v = number(params, "y")) crop.y = std::clamp(*v, 0.0, 0.95);
        // At least 0.05 wide, but never past the right edge: the edge wins.
        if (const auto v = number(params, "width")) crop.width = std::min(std::max(*v, 0.05), 1 - crop.x);
        if (const auto v = number(params, "height")) crop.height = std::min(std::max(*v, 0.05), 1 - crop.y);
        if (const auto v = number(params, "straighten")) crop.straighten = std::clamp(*v, -45.0, 45.0);
        if (const auto v = number(params, "quarter_turns")) {
            // Rounds to the nearest whole turn, then wraps into 0..3: -1 gives fmod -1, then (−1 +
            // 4) % 4 = 3, and 5.4 rounds to 5, giving 1.
            const int turns = static_cast<int>(std::fmod(std::floor(*v + 0.5), 4.0));
            crop.quarterTurns = (turns + 4) % 4;
        }
        if (const auto v = flag(params, "flip_h")) crop.flipH = *v;
        if (const auto v = flag(params, "flip_v")) crop.flipV = *v;
        // Writes every field at once, so unspecified fields keep their previous values.
        c_.setCrop([&](CropTransform& c) { c = crop; });
    }
    c_.showToast(std::string(localized(texts::agent::crop)));
    reply.ok({{"crop", Json(toJson(c_.state())["crop"])}});
}

} // namespace brelo
