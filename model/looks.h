#pragma once

#include "edit_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelo {

struct BuiltInLook {
    std::string key;
    std::string name;     // in the language current when the list was built
    std::string subtitle; // the look's help text
    EditState state;      // identity crop; layers with fresh ids
};

// The six built-in looks, built afresh at every call (new layer ids, names in the
// current language).
std::vector<BuiltInLook> builtInLooks();

// The look of that key from a fresh list, or nothing.
std::optional<BuiltInLook> findBuiltInLook(std::string_view key);

} // namespace brelo
