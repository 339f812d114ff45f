/*
 * Implements looks. With no positional argument it prints each built-in look's key, name and
 * subtitle separated by tabs; with show KEY it prints that look's edit as preset file text. The
 * --lang option is applied first, so the names follow the chosen language.
 */
#include "commands.h"
#include "edit_options.h"
#include "options.h"

#include "model/looks.h"
#include "model/preset_file.h"

#include <iostream>

namespace brelo::cli {

namespace {

constexpr const char* kHelp = R"(Usage:
  brelo-cli looks [--lang en|zh]
      List the six built-in looks: key, name and subtitle, tab-separated.
  brelo-cli looks show KEY [--lang en|zh]
      Print the look's edit as a preset file holds it.
)";

} // namespace

int runLooks(const std::vector<std::string>& args)
{
    const Options options = parseOptions(args, {"--lang"});
    if (options.help) {
        std::cout << kHelp;
        return 0;
    }
    applyLanguage(options);
    const auto looks = builtInLooks();
    if (options.positionals.empty()) {
        for (const auto& look : looks) std::cout << look.key << "\t" << look.name << "\t" << look.subtitle << "\n";
        return 0;
    }
    // Only the word show is accepted as a subcommand; the argument count is checked after it.
    if (options.positionals[0] != "show") throw UsageError("unknown subcommand \"" + options.positionals[0] + "\"");
    if (options.positionals.size() != 2) throw UsageError("show needs exactly one KEY");
    std::cout << presetFileText(lookByKey(options.positionals[1]).state) << "\n";
    return 0;
}

} // namespace brelo::cli
