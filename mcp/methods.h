#pragma once

#include "editor_link.h"
#include "outcome.h"

#include <string>

namespace brelo::mcp {

// Answers one JSON-RPC request: the protocol's housekeeping from the catalogue, tool
// calls through `editor`. A failure is a protocol error (code -32000) with its message.
Outcome handleMethod(const std::string& method, const nlohmann::json& params, EditorLink& editor);

} // namespace brelo::mcp
