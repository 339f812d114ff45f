#include "mcp_bridge.h"

#include "bridge_listener.h"
#include "bridge_token.h"
#include "discovery_file.h"

#include <QMetaObject>

#include <iostream>

namespace brelo::host {

// The connection threads' way to the interface thread. Connection threads may outlive
// the bridge, so they hold this rather than the bridge; `receiver` is cleared (under
// the lock) before the bridge goes, after which requests can no longer be raised.
struct McpBridge::Delivery {
    std::mutex mutex;
    QObject* receiver = nullptr;
    McpBridge* bridge = nullptr;
};

McpBridge::McpBridge(std::function<void()> bringWindowToFront)
    : bringWindowToFront_(std::move(bringWindowToFront)),
      context_(std::make_shared<BridgeContext>()),
      delivery_(std::make_shared<Delivery>())
{
    delivery_->receiver = &receiver_;
    delivery_->bridge = this;
    context_->raise = [delivery = delivery_](const McpRequest& request) -> std::optional<std::string> {
        std::lock_guard lock(delivery->mutex);
        if (!delivery->receiver)
            return "the editor is closing";
        // Queued events run on the receiver's thread, and never once it is destroyed.
        QMetaObject::invokeMethod(
            delivery->receiver, [bridge = delivery->bridge, request] { bridge->deliver(request); }, Qt::QueuedConnection);
        return std::nullopt;
    };
}

McpBridge::~McpBridge()
{
    {
        std::lock_guard lock(delivery_->mutex);
        delivery_->receiver = nullptr;
    }
    if (!listener_)
        return;
    listener_.reset();
    context_->state.closeAll();
    removeDiscoveryFile(context_->token);
}

bool McpBridge::start()
{
    auto bound = BridgeListener::bind();
    if (auto* error = std::get_if<std::string>(&bound)) {
        std::cerr << "[Brelo IPC] failed to bind: " << *error << '\n';
        return false;
    }
    listener_ = std::move(std::get<std::unique_ptr<BridgeListener>>(bound));
    context_->token = newBridgeToken();
    // Failure is ignored: agents then cannot find this editor, which otherwise works.
    writeDiscoveryFile(listener_->port(), context_->token);
    listener_->startAccepting([context = context_](int socket) { serveConnection(socket, context); });
    return true;
}

void McpBridge::setRequestHandler(RequestHandler handler) { handler_ = std::move(handler); }

void McpBridge::mcpReady() { context_->state.setReady(); }

void McpBridge::mcpRespond(const std::string& id, bool ok, std::optional<nlohmann::json> result, std::optional<std::string> error)
{
    McpReply reply{ok, {}, {}};
    if (ok)
        reply.result = result ? std::move(*result) : nlohmann::json::object();
    else
        reply.error = error ? std::move(*error) : "Unknown frontend error";
    context_->state.respond(id, std::move(reply));
}

void McpBridge::deliver(const McpRequest& request)
{
    if (request.method == "open_photos" && bringWindowToFront_)
        bringWindowToFront_();
    if (handler_)
        handler_(request);
}

} // namespace brelo::host
