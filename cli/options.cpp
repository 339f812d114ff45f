/*
 * Splits a command's arguments into help, flags, value options and positionals, picks the message
 * language from --lang or the locale environment, and reads whole input files or standard input.
 * Commands call parseOptions first, then query the result through Options::value. Mistakes in the
 * call surface as UsageError and unreadable input as Error.
 */
#include "options.h"

#include "model/error.h"
#include "model/language.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace brelo::cli {

std::optional<std::string> Options::value(const std::string& name) const
{
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

Options parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions,
                     const std::vector<std::string>& flagOptions)
{
    const auto listed = [](const std::vector<std::string>& names, const std::string& arg) {
        return std::find(names.begin(), names.end(), arg) != names.end();
    };
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help is recognised anywhere, even after positionals. Listed flags are tested before the
        // dash rule, so a flag never takes the next argument as its value.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (listed(flagOptions, arg)) {
            options.flags.insert(arg);
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            if (!listed(valueOptions, arg)) throw UsageError("unknown option " + arg);
            if (i + 1 >= args.size()) throw UsageError("option " + arg + " needs a value");
            options.values[arg] = args[++i];
        } else {
            options.positionals.push_back(arg);
        }
    }
    return options;
}

namespace {

Language systemLanguage()
{
    // The first of these variables that is set and non-empty decides, and later ones are not read.
    // "zh_CN.UTF-8" gives zh, while "C" or "en_US" gives en.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return std::string(value).rfind("zh", 0) == 0 ? Language::zh : Language::en;
    }
    return Language::en;
}

} // namespace

void applyLanguage(const Options& options)
{
    const auto lang = options.value("--lang");
    if (!lang) {
        setCurrentLanguage(systemLanguage());
    } else if (*lang == "en") {
        setCurrentLanguage(Language::en);
    } else if (*lang == "zh") {
        setCurrentLanguage(Language::zh);
    } else {
        throw UsageError("--lang takes en or zh, not \"" + *lang + "\"");
    }
}

std::string readInput(const std::string& path)
{
    if (path == "-") {
        std::ostringstream text;
        // Reads standard input up to end of file.
        text << std::cin.rdbuf();
        return text.str();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Error("Could not read \"" + path + "\": no such file or not readable");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The open check catches missing or unreadable files; bad() catches a failure during the read
    // itself. An empty file yields "".
    if (file.bad()) throw Error("Could not read \"" + path + "\"");
    return text;
}

} // namespace brelo::cli
