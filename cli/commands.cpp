/*
 * Lists every subcommand with its one-line summary and handler, in the order given; the list is
 * built on the first call, and each later call returns the same one.
 */
#include "commands.h"

namespace brelo::cli {

const std::vector<Command>& commands()
{
    static const std::vector<Command> list{
        {"state", "normalise an edit (preset file) or summarise it", runState},
        {"looks", "list the built-in looks or print one as an edit", runLooks},
        {"cube", "inspect a .cube LUT file", runCube},
        {"info", "how photos open: route, sizes, decode time", runInfo},
        {"analyze", "the tonal and colour analysis of a photo", runAnalyze},
        {"export", "export photos with an edit (JPEG, WebP, PNG, 16-bit TIFF)", runExport},
        {"preview", "the small JPEG preview an agent gets of a photo", runPreview},
        {"lut", "bake an edit's colour and tone into a .cube LUT", runLut},
    };
    return list;
}

} // namespace brelo::cli
