#pragma once

#include <string>
#include <string_view>

namespace brelo::host {

// A fresh secret for this launch of the editor: 32 bytes from the system's
// cryptographic source, as 64 hex digits. Throws std::system_error if the source fails.
std::string newBridgeToken();

// Whether `offered` is `expected`, compared in time that does not reveal where they differ.
bool tokenMatches(std::string_view offered, std::string_view expected);

} // namespace brelo::host
