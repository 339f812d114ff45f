#pragma once

#include "editor_link.h"

#include <iosfwd>

namespace brelo::mcp {

// Serves JSON-RPC requests, one per line, from `in`, writing one reply line each to
// `out`, strictly in order, until `in` ends or a line is not valid UTF-8. Notifications
// and lines that are not JSON requests get no reply.
void runMessageLoop(std::istream& in, std::ostream& out, EditorLink& editor);

} // namespace brelo::mcp
