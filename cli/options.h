#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace brelo::cli {

// A mistake in how the command was called: reported with a hint to --help, exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments of one command: its options ("--name value") and positionals.
struct Options {
    std::vector<std::string> positionals;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    bool help = false;

    std::optional<std::string> value(const std::string& name) const;
};

// Splits arguments; only the option names listed are accepted: value options take the
// next argument, flags none.
Options parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions,
                     const std::vector<std::string>& flagOptions = {});

// Applies --lang en|zh to the model's language setting (default: the system's language).
void applyLanguage(const Options& options);

// The whole text of a file, or of standard input for "-".
std::string readInput(const std::string& path);

} // namespace brelo::cli
