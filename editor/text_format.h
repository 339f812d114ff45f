#pragma once

#include "model/language.h"

#include <string>
#include <string_view>
#include <utility>

namespace brelo {

// A text of the current language with each "{key}" replaced by its value.
std::string formatText(const TextPair& text, std::initializer_list<std::pair<std::string_view, std::string>> values = {});

} // namespace brelo
