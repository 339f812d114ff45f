#include "preset_file.h"

#include "edit_state_json.h"
#include "error.h"

namespace brelo {

std::string presetFileText(const EditState& state)
{
    // Paths in LUT layers come from the file system and need not be valid UTF-8.
    return toJson(state).dump(2, ' ', false, OrderedJson::error_handler_t::replace);
}

EditState readPresetText(std::string_view text)
{
    Json parsed;
    try {
        parsed = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw Error(std::string("not valid JSON: ") + e.what());
    }
    return normalizeEditState(parsed);
}

} // namespace brelo
