/*
 * Turns --preset and --look into an EditState. A preset file is read and parsed, a look is found
 * by its key, and with neither option the default edit is returned; giving both is a usage error.
 */
#include "edit_options.h"

#include "model/error.h"
#include "model/preset_file.h"

namespace brelo::cli {

EditState editFromOptions(const Options& options)
{
    const auto preset = options.value("--preset");
    const auto look = options.value("--look");
    if (preset && look) throw UsageError("give --preset or --look, not both");
    if (preset) {
        try {
            return readPresetText(readInput(*preset));
        } catch (const Error& e) {
            throw Error("Couldn't read the preset \"" + *preset + "\": " + e.what());
        }
    }
    if (look) return lookByKey(*look).state;
    return defaultEditState();
}

BuiltInLook lookByKey(const std::string& key)
{
    if (auto look = findBuiltInLook(key)) return std::move(*look);
    std::string known;
    // The known keys are joined with ", " for the error message.
    for (const auto& l : builtInLooks()) known += (known.empty() ? "" : ", ") + l.key;
    throw Error("no look \"" + key + "\"; the looks are " + known);
}

} // namespace brelo::cli
