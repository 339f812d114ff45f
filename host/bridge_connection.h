#pragma once

#include "mcp_bridge_state.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace brelo::host {

// One agent request as the interface receives it (the token stays in the bridge).
// `params` keeps the members in the order the request line had them.
struct McpRequest {
    std::string id;
    std::string method;
    nlohmann::ordered_json params;
};

// What all connection threads share; each thread keeps it alive while it runs.
struct BridgeContext {
    McpBridgeState state;
    std::string token;
    // Hands the request to the interface; the failure's text when that was not
    // possible. Called from connection threads.
    std::function<std::optional<std::string>(const McpRequest&)> raise;
};

// Serves one connection on the calling thread (the connection's own): reads one
// request line, answers it with one line once the interface has, and closes `socket`.
void serveConnection(int socket, const std::shared_ptr<BridgeContext>& context);

} // namespace brelo::host
