#pragma once

#include "agent_handler.h"

namespace brelo {

class EditorController;
namespace host {
class McpBridge;
}

// Connects the agent bridge to the controller: every request the bridge delivers runs
// through the agent handler and is answered exactly once; the bridge learns the
// interface is ready as soon as the link stands. The window and the headless editor
// both install it; removing it stops delivery.
class AgentLink {
public:
    AgentLink(EditorController& controller, host::McpBridge& bridge);
    ~AgentLink();
    AgentLink(const AgentLink&) = delete;
    AgentLink& operator=(const AgentLink&) = delete;

private:
    AgentHandler handler_;
    host::McpBridge& bridge_;
};

} // namespace brelo
