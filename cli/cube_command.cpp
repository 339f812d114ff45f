/*
 * Implements cube info. It reads a .cube file, parses it and prints its size and domain minimum
 * and maximum on one line each; a parse failure is rethrown naming the path and a readable reason.
 */
#include "commands.h"
#include "options.h"

#include "model/cube_lut.h"
#include "model/error.h"

#include <iostream>
#include <sstream>

namespace brelo::cli {

namespace {

constexpr const char* kHelp = R"(Usage:
  brelo-cli cube info FILE.cube
      Print the LUT's size and input domain, or why it cannot be read.
)";

// The parser's internal error names, as a user should read them.
std::string explain(const std::string& reason)
{
    // The parser's reason codes become plain phrases; any other message passes through unchanged.
    if (reason == "noSize") return "no LUT_3D_SIZE of at least 2 (not a 3D LUT)";
    if (reason == "badData") return "fewer data lines than LUT_3D_SIZE requires";
    return reason;
}

} // namespace

int runCube(const std::vector<std::string>& args)
{
    const Options options = parseOptions(args, {});
    if (options.help) {
        std::cout << kHelp;
        return 0;
    }
    if (options.positionals.size() != 2 || options.positionals[0] != "info") throw UsageError("expects: info FILE.cube");
    const std::string& path = options.positionals[1];
    const std::string text = readInput(path);
    CubeLUT lut;
    try {
        lut = parseCube(text);
    } catch (const Error& e) {
        throw Error("Could not read \"" + path + "\": " + explain(e.what()));
    }
    const auto triple = [](const std::array<double, 3>& v) {
        std::ostringstream text;
        // Uses default stream formatting, so 1.0 prints as "1".
        text << v[0] << " " << v[1] << " " << v[2];
        return text.str();
    };
    std::cout << "size: " << lut.size << "\n"
              << "domain min: " << triple(lut.domainMin) << "\n"
              << "domain max: " << triple(lut.domainMax) << "\n";
    return 0;
}

} // namespace brelo::cli
