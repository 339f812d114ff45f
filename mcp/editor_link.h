#pragma once

#include "outcome.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace brelo::mcp {

// The client end of the editor's loopback bridge. Every call reads the discovery file
// afresh, connects (starting the editor and waiting for it when nothing answers),
// sends one request line and reads one reply line. Blocks until done.
class EditorLink {
public:
    // The editor's result value, or the failure message of the link or the editor.
    Outcome callEditor(const std::string& method, const nlohmann::json& params);

private:
    std::atomic<std::uint64_t> nextRequest_{1};
};

} // namespace brelo::mcp
