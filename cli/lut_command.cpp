/*
 * Implements lut. It builds the edit from --preset or --look, registers the LUT files its layers
 * use and bakes the edit into a .cube file with N points per axis (2 to 128, default
 * kDefaultLUTSize). It prints the output path when done.
 */
#include "commands.h"
#include "edit_options.h"
#include "options.h"
#include "output_options.h"

#include "imaging/lut_export.h"
#include "imaging/lut_files.h"

#include <iostream>

namespace brelo::cli {

namespace {

constexpr const char* kHelp = R"(Usage:
  brelo-cli lut [--preset FILE | --look KEY] [--size N] -o OUT.cube
      Bake the edit's colour and tone into a 3D LUT of N points per axis (default
      33) for use in other programs. Local effects (clarity, sharpening, vignette,
      grain, shadows/highlights and the like) and the crop are not part of a LUT.
)";

// The renderer bakes the lattice as an N² × N image, which must fit its textures.
constexpr int kLargestSize = 128;

} // namespace

int runLut(const std::vector<std::string>& args)
{
    const Options options = parseOptions(args, {"--preset", "--look", "--size", "-o"});
    if (options.help) {
        std::cout << kHelp;
        return 0;
    }
    // Any positional argument is rejected, since the photo plays no part in the LUT.
    if (!options.positionals.empty()) throw UsageError("takes no INPUT");
    const int size = intOption(options, "--size", 2, kLargestSize).value_or(kDefaultLUTSize);
    const std::string out = outputFile(options);
    const EditState state = editFromOptions(options);
    // The output folder is checked before the renderer is created or anything is baked.
    requireOutputFolder(folderOf(out));

    Renderer renderer;
    registerLayerLuts(renderer, state);
    exportLUTFile(renderer, state, out, size);
    std::cout << out << "\n";
    return 0;
}

} // namespace brelo::cli
