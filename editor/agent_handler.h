#pragma once

#include "model/json_codec.h"

#include <QObject>

#include <functional>
#include <map>
#include <string>

namespace brelo {

class EditorController;

// How one agent request ends: exactly one of the two is called, once.
struct AgentReply {
    std::function<void(Json result)> ok;
    std::function<void(std::string message)> fail;
};

// Carries out agent methods on the controller with the operations the user's own
// clicks use, so the user watches every change happen. On the interface thread. A
// method that waits (opening, exporting, reading a file) does not hold back others.
class AgentHandler {
public:
    explicit AgentHandler(EditorController& controller);

    // Runs `method`; a missing or null `params` counts as {}. Unknown methods fail
    // with "Unknown method: {method}".
    void handle(const std::string& method, const OrderedJson& params, AgentReply reply);

private:
    using Method = void (AgentHandler::*)(const OrderedJson& params, const AgentReply& reply);
    static const std::map<std::string, Method>& methods();

    void requireImage() const;
    // Calls `then` once the preview exists, or after `limitMs` anyway.
    void waitForPreview(std::function<void()> then, int limitMs = 1200);

    // Sessions
    void ping(const OrderedJson& params, const AgentReply& reply);
    void openPhotos(const OrderedJson& params, const AgentReply& reply);
    void listSessions(const OrderedJson& params, const AgentReply& reply);
    void switchSession(const OrderedJson& params, const AgentReply& reply);
    void closeSession(const OrderedJson& params, const AgentReply& reply);
    // The edit
    void getEditState(const OrderedJson& params, const AgentReply& reply);
    void setBasicAdjustments(const OrderedJson& params, const AgentReply& reply);
    void resetAdjustments(const OrderedJson& params, const AgentReply& reply);
    void applyPreset(const OrderedJson& params, const AgentReply& reply);
    void syncAdjustments(const OrderedJson& params, const AgentReply& reply);
    void undo(const OrderedJson& params, const AgentReply& reply);
    void redo(const OrderedJson& params, const AgentReply& reply);
    void setCrop(const OrderedJson& params, const AgentReply& reply);
    // Layers
    void addLayer(const OrderedJson& params, const AgentReply& reply);
    void updateLayer(const OrderedJson& params, const AgentReply& reply);
    void layerAction(const OrderedJson& params, const AgentReply& reply);
    // View, measurements and output
    void setView(const OrderedJson& params, const AgentReply& reply);
    void getImageAnalysis(const OrderedJson& params, const AgentReply& reply);
    void sampleColor(const OrderedJson& params, const AgentReply& reply);
    void autoWhiteBalance(const OrderedJson& params, const AgentReply& reply);
    void renderPreview(const OrderedJson& params, const AgentReply& reply);
    void exportPhoto(const OrderedJson& params, const AgentReply& reply);
    void batchExport(const OrderedJson& params, const AgentReply& reply);
    void exportLut(const OrderedJson& params, const AgentReply& reply);

    EditorController& c_;
    QObject context_; // timers of waits die with the handler
};

// A copy of `base` with `patch` written over it, plain objects merged member by
// member; a patch that is not a plain object replaces the base whole.
OrderedJson mergeParams(const OrderedJson& base, const OrderedJson& patch);

} // namespace brelo
