#pragma once

#include <string_view>

namespace brelo::mcp {

// Whether `text` is well-formed UTF-8 (no overlongs, surrogates or code points past U+10FFFF).
bool isValidUtf8(std::string_view text);

// `text` without Unicode white space at either end; `text` must be valid UTF-8.
std::string_view trimWhiteSpace(std::string_view text);

} // namespace brelo::mcp
