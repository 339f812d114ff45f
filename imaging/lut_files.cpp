#include "lut_files.h"

#include "host/file_io.h"
#include "model/cube_lut.h"

namespace brelo {

void registerLut(Renderer& renderer, const std::string& path, const QByteArray& text)
{
    renderer.setLUT(path, parseCube(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))));
}

void registerLayerLuts(Renderer& renderer, const EditState& state)
{
    for (const auto& layer : state.layers) {
        const auto& path = layer->params.lut.path;
        if (layer->kind != LayerKind::lut || !path || renderer.luts(*path)) continue;
        try {
            registerLut(renderer, *path, host::readFile(*path));
        } catch (const std::exception&) {
            // A missing LUT is shown as missing in its layer; nothing else to do.
        }
    }
}

} // namespace brelo
