/*
 * Picks a subcommand by the first argument and runs it with the remaining arguments. The process
 * exits with the command's own return value on success, 0 for top-level help, 2 for a missing or
 * unknown command or a UsageError, and 1 for any other exception escaping the command.
 */
#include "commands.h"
#include "options.h"

#include "model/error.h"

#include <algorithm>
#include <iostream>

using namespace brelo::cli;

namespace {

void printUsage(std::ostream& out)
{
    out << "Usage: brelo-cli COMMAND [ARGS...]\n\nBatch grading and inspection of Brelo edits.\n\nCommands:\n";
    // Names are padded to a 10-column field so the summaries line up; "state" (5 characters) gets
    // 5 spaces.
    for (const auto& c : commands()) out << "  " << c.name << std::string(10 - c.name.size(), ' ') << c.summary << "\n";
    out << "\nRun 'brelo-cli COMMAND --help' for a command's arguments.\n";
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> all(argv + 1, argv + argc);
    if (all.empty() || all[0] == "--help" || all[0] == "-h") {
        // With no arguments, usage is a mistake and goes to stderr with exit 2; asked-for help
        // goes to stdout with exit 0.
        printUsage(all.empty() ? std::cerr : std::cout);
        return all.empty() ? 2 : 0;
    }
    const auto& list = commands();
    const auto command = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.name == all[0]; });
    if (command == list.end()) {
        std::cerr << "brelo-cli: unknown command \"" << all[0] << "\"\n";
        printUsage(std::cerr);
        return 2;
    }
    try {
        return command->run({all.begin() + 1, all.end()});
    } catch (const UsageError& e) {
        std::cerr << "brelo-cli " << command->name << ": " << e.what() << "\nTry 'brelo-cli " << command->name
                  << " --help'.\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "brelo-cli " << command->name << ": " << e.what() << "\n";
        return 1;
    }
}
