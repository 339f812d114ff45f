#pragma once

#include "edit_state.h"

#include <string>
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

} // namespace brelo
