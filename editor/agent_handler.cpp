/*
 * Dispatches agent requests by name to member functions of AgentHandler and holds the session
 * methods plus the helpers they share. handle looks the name up in a static name-to-member-pointer
 * table and calls that member. A null params is passed on as an empty object. Any std::exception
 * thrown before the member returns becomes a fail reply, so methods report bad input by throwing.
 * Methods that wait hand the reply on into callbacks. waitForPreview polls the controller on
 * timers owned by context_. mergeParams deep-merges JSON objects and is used for layer updates.
 */
#include "agent_handler.h"

#include "agent_params.h"
#include "editor_controller.h"

#include "model/error.h"

#include <QElapsedTimer>
#include <QTimer>

namespace brelo {

using namespace agent;

AgentHandler::AgentHandler(EditorController& controller) : c_(controller) {}

const std::map<std::string, AgentHandler::Method>& AgentHandler::methods()
{
    // Built once, on the first call. Keys must match the names agents send exactly, because find
    // compares case-sensitively.
    static const std::map<std::string, Method> table{
        {"ping", &AgentHandler::ping},
        {"open_photos", &AgentHandler::openPhotos},
        {"list_sessions", &AgentHandler::listSessions},
        {"switch_session", &AgentHandler::switchSession},
        {"close_session", &AgentHandler::closeSession},
        {"get_edit_state", &AgentHandler::getEditState},
        {"set_basic_adjustments", &AgentHandler::setBasicAdjustments},
        {"reset_adjustments", &AgentHandler::resetAdjustments},
        {"add_layer", &AgentHandler::addLayer},
        {"update_layer", &AgentHandler::updateLayer},
        {"layer_action", &AgentHandler::layerAction},
        {"apply_preset", &AgentHandler::applyPreset},
        {"sync_adjustments", &AgentHandler::syncAdjustments},
        {"undo", &AgentHandler::undo},
        {"redo", &AgentHandler::redo},
        {"set_view", &AgentHandler::setView},
        {"get_image_analysis", &AgentHandler::getImageAnalysis},
        {"sample_color", &AgentHandler::sampleColor},
        {"auto_white_balance", &AgentHandler::autoWhiteBalance},
        {"render_preview", &AgentHandler::renderPreview},
        {"export_photo", &AgentHandler::exportPhoto},
        {"set_crop", &AgentHandler::setCrop},
        {"batch_export", &AgentHandler::batchExport},
        {"export_lut", &AgentHandler::exportLut},
    };
    return table;
}

void AgentHandler::handle(const std::string& method, const OrderedJson& params, AgentReply reply)
{
    const auto it = methods().find(method);
    if (it == methods().end()) {
        reply.fail("Unknown method: " + method);
        return;
    }
    // Only exceptions thrown before the member returns are caught here. Failures inside later
    // callbacks, such as opening, waiting or writing files, must call reply.fail themselves.
    try {
        (this->*(it->second))(params.is_null() ? OrderedJson::object() : params, reply);
    } catch (const std::exception& e) {
        reply.fail(e.what());
    }
}

void AgentHandler::requireImage() const
{
    // The throw ends a method before it changes anything.
    if (!c_.hasImage()) throw Error("No photo open");
}

void AgentHandler::waitForPreview(std::function<void()> then, int limitMs)
{
    // A non-positive limit means time is up, so then runs even with no preview; callers still
    // check the image themselves. With the default 1200 ms and 40 ms steps, there are at most 30
    // polls before then runs.
    if (c_.previewImage() || limitMs <= 0) {
        then();
        return;
    }
    constexpr int kPollMs = 40;
    // Each step moves then into the next lambda and recurses with 40 ms less. The calls chain
    // through the event loop, not the stack.
    QTimer::singleShot(kPollMs, &context_, [this, then = std::move(then), limitMs] { waitForPreview(then, limitMs - kPollMs); });
}

OrderedJson mergeParams(const OrderedJson& base, const OrderedJson& patch)
{
    // A non-object patch wins whole. For example, base {a:{b:1,c:2}} with patch {a:{b:5},d:3}
    // gives {a:{b:5,c:2},d:3}.
    if (!patch.is_object()) return patch;
    OrderedJson merged = base.is_object() ? base : OrderedJson::object();
    for (const auto& [key, value] : patch.items()) {
        const auto existing = merged.find(key);
        // Recurses only when both sides are objects; otherwise the patch value replaces the old
        // one. An array in the patch therefore replaces an array in the base rather than merging
        // elements.
        merged[key] = existing != merged.end() && existing->is_object() && value.is_object() ? mergeParams(*existing, value)
                                                                                             : value;
    }
    return merged;
}

// ---- sessions

namespace {

// Gives one entry per session, in the controller's order, with the fields that the list_sessions
// and open_photos replies share.
Json summariesJson(const EditorController& c)
{
    Json list = Json::array();
    for (const auto& s : c.sessionSummaries())
        list.push_back({{"id", s.id}, {"name", s.name}, {"path", s.path}, {"width", s.width}, {"height", s.height},
                        {"edited", s.edited}});
    return list;
}

// Gives null rather than an id when no photo is open.
Json activeIdJson(const EditorController& c) { return c.hasImage() ? Json(c.activeID()) : Json(nullptr); }

} // namespace

void AgentHandler::ping(const OrderedJson&, const AgentReply& reply)
{
    reply.ok({{"status", "ok"}, {"hasImage", c_.hasImage()}, {"activeSession", activeIdJson(c_)}, {"fileName", c_.fileName()}});
}

void AgentHandler::openPhotos(const OrderedJson& params, const AgentReply& reply)
{
    const auto paths = params.find("paths");
    // Fails up front when paths is absent, not an array, or empty.
    if (paths == params.end() || !paths->is_array() || paths->empty()) throw Error("Missing 'paths' array");
    std::vector<FileRef> files;
    // Non-string entries are not rejected; they become their JSON text, so the number 12 becomes
    // the path "12".
    for (const auto& p : *paths) files.push_back(fileRefOf(p.is_string() ? p.get<std::string>() : p.dump()));
    c_.open(std::move(files), [this, reply](std::vector<std::string> ids) {
        // An empty ids list means no path opened. Partial success still replies ok, listing only
        // the ids that opened.
        if (ids.empty()) {
            reply.fail("Failed to open any image from provided paths");
            return;
        }
        // The answer waits until a preview exists, or the wait runs out, so the session list
        // reflects the opened photos.
        waitForPreview([this, reply, ids] { reply.ok({{"opened_ids", ids}, {"sessions", summariesJson(c_)}}); });
    });
}

void AgentHandler::listSessions(const OrderedJson&, const AgentReply& reply)
{
    reply.ok({{"sessions", summariesJson(c_)}, {"active_id", activeIdJson(c_)}});
}

void AgentHandler::switchSession(const OrderedJson& params, const AgentReply& reply)
{
    const auto id = text(params, "session_id");
    // Existence is checked first, so switchTo is never asked for an unknown id.
    if (!id || !c_.session(*id)) throw Error("Session not found");
    c_.switchTo(*id);
    reply.ok({{"active_id", c_.activeID()}});
}

void AgentHandler::closeSession(const OrderedJson& params, const AgentReply& reply)
{
    // With no session_id the active id is used. id.empty() catches the case where that is empty as
    // well.
    const std::string id = text(params, "session_id").value_or(c_.activeID());
    if (id.empty() || !c_.session(id)) throw Error("Session not found");
    c_.closeSession(id);
    reply.ok({{"closed_id", id}});
}

} // namespace brelo
