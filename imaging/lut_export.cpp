#include "lut_export.h"

#include "file_kinds.h"

#include "host/file_io.h"
#include "model/cube_lut.h"
#include "model/error.h"

namespace brelo {

void exportLUTFile(Renderer& renderer, const EditState& state, const std::string& path, int n)
{
    // Below two points per axis there is no lattice to bake.
    if (n < 2) throw Error("A LUT needs at least 2 points per axis, not " + std::to_string(n));
    const std::string text = writeCube(renderer.buildLUT(state, n), n, fileBaseName(path));
    host::writeFile(path, QByteArray::fromStdString(text));
}

} // namespace brelo
