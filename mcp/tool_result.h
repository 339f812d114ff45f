#pragma once

#include "outcome.h"

#include <string_view>

namespace brelo::mcp {

// The "tools/call" result for the editor's answer to `tool`: its value as indented JSON
// text (a preview's image as image content), or "isError" with the failure message.
nlohmann::json toolResult(std::string_view tool, const Outcome& answer);

} // namespace brelo::mcp
