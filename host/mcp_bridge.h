#pragma once

#include "bridge_connection.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace brelo::host {

class BridgeListener;

// The editor's end of the agent link: a loopback listener that takes one request per
// connection from brelo_mcp, hands it to the interface and writes back its answer.
//
// Create it on the interface thread (the thread of the editor's event loop) and keep
// it for the editor's lifetime. Requests are delivered to the handler on that thread,
// through the event loop; nothing the bridge does blocks it. Every request gets
// exactly one answer through `mcpRespond`, from any thread, whenever it is ready.
//
//     McpBridge bridge(bringMainWindowToFront);
//     bridge.start();
//     bridge.setRequestHandler([&](McpRequest request) { … bridge.mcpRespond(request.id, true, result); });
//     bridge.mcpReady();
class McpBridge {
public:
    using RequestHandler = std::function<void(McpRequest request)>;

    // `bringWindowToFront` (optional) runs on the interface thread before an
    // "open_photos" request is delivered.
    explicit McpBridge(std::function<void()> bringWindowToFront = {});
    // Stops listening, answers every waiting request with a time-out, and deletes the
    // discovery file if it is still this editor's.
    ~McpBridge();
    McpBridge(const McpBridge&) = delete;
    McpBridge& operator=(const McpBridge&) = delete;

    // Listens on 127.0.0.1 at a free port and announces it, with a fresh token, in the
    // discovery file. If binding fails the reason goes to standard error and the editor
    // runs without a bridge (false).
    bool start();

    // The interface's receiver of requests (interface thread). Without one, requests
    // wait until they time out; an empty handler removes it.
    void setRequestHandler(RequestHandler handler);

    // The interface is ready to take requests: from now on they are delivered
    // (until then they wait up to 10 seconds). Any thread.
    void mcpReady();

    // The answer to request `id`: `result` (default {}) when `ok`, else `error`
    // (default "Unknown frontend error"). An unknown or timed-out id is ignored. Any thread.
    void mcpRespond(const std::string& id, bool ok, std::optional<nlohmann::json> result = {},
        std::optional<std::string> error = {});

private:
    struct Delivery;
    void deliver(const McpRequest& request);

    std::function<void()> bringWindowToFront_;
    RequestHandler handler_;
    std::shared_ptr<BridgeContext> context_;
    std::shared_ptr<Delivery> delivery_;
    std::unique_ptr<BridgeListener> listener_;
    QObject receiver_; // the interface thread's end of every delivery
};

} // namespace brelo::host
