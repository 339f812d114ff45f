/*
 * Routes each bridge request to an AgentHandler and answers through mcpRespond under the request's
 * captured id. Readiness is announced only once the handler is installed, and the destructor
 * uninstalls it.
 */
#include "agent_link.h"

#include "host/mcp_bridge.h"

namespace brelo {

AgentLink::AgentLink(EditorController& controller, host::McpBridge& bridge) : handler_(controller), bridge_(bridge)
{
    bridge_.setRequestHandler([this](host::McpRequest request) {
        const std::string id = request.id;
        handler_.handle(request.method, request.params,
                        {[this, id](Json result) { bridge_.mcpRespond(id, true, std::move(result)); },
                         [this, id](std::string message) { bridge_.mcpRespond(id, false, std::nullopt, std::move(message)); }});
    });
    bridge_.mcpReady();
}

AgentLink::~AgentLink() { bridge_.setRequestHandler({}); }

} // namespace brelo
