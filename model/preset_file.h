#pragma once

#include "edit_state.h"

#include <string>
#include <string_view>

namespace brelo {

// A preset file holds one EditState in its JSON form, indented by two spaces,
// with no final line break.
std::string presetFileText(const EditState& state);

// Parses and normalises a preset file's text. Throws Error when the text is not JSON;
// malformed content inside valid JSON is absorbed by normalisation.
EditState readPresetText(std::string_view text);

} // namespace brelo
