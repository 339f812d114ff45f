/*
 * Implements the state command. It reads an edit as preset-file JSON from a file or standard
 * input, then either prints it in normalised preset form or prints its one-line summary in the
 * chosen language. The subcommand is the first positional and the optional FILE the second.
 */
#include "commands.h"
#include "options.h"

#include "model/edit_state.h"
#include "model/error.h"
#include "model/preset_file.h"

#include <iostream>

namespace brelo::cli {

namespace {

constexpr const char* kHelp = R"(Usage:
  brelo-cli state normalize [FILE|-]
      Read an edit (the JSON of a preset file) and print its normalised form,
      written as a preset file is written.
  brelo-cli state summary [FILE|-] [--lang en|zh]
      Print the one-line summary of an edit.

FILE defaults to standard input.
)";

EditState readState(const Options& options)
{
    if (options.positionals.size() > 2) throw UsageError("expects at most one FILE");
    // positionals[0] is the subcommand, so FILE is positionals[1], defaulting to "-".
    const std::string path = options.positionals.size() == 2 ? options.positionals[1] : "-";
    try {
        return readPresetText(readInput(path));
    } catch (const Error& e) {
        // Prefixes the message with where the text came from, such as "standard input: ..." or
        // "\"a.json\": ...". It is rethrown as Error, so main exits 1.
        throw Error((path == "-" ? std::string("standard input") : "\"" + path + "\"") + ": " + e.what());
    }
}

} // namespace

int runState(const std::vector<std::string>& args)
{
    const Options options = parseOptions(args, {"--lang"});
    if (options.help) {
        std::cout << kHelp;
        return 0;
    }
    if (options.positionals.empty()) throw UsageError("needs a subcommand: normalize or summary");
    const std::string& sub = options.positionals[0];
    if (sub == "normalize") {
        std::cout << presetFileText(readState(options)) << "\n";
    } else if (sub == "summary") {
        // Only the summary depends on the language; normalize accepts --lang but never applies it.
        applyLanguage(options);
        std::cout << editSummary(readState(options)) << "\n";
    } else {
        throw UsageError("unknown subcommand \"" + sub + "\"");
    }
    return 0;
}

} // namespace brelo::cli
