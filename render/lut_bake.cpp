#include "render/lut_bake.h"

#include "model/color_math.h"
#include "render/basic_tone.h"
#include "render/input_pass.h"
#include "render/output_pass.h"
#include "render/pixel_segment.h"
#include "render/readback.h"
#include "render/textures.h"

namespace brelo {
namespace {

// n² × n texels: row b, column g·n + r holds the linear colour of lattice point
// (r, g, b), so that rows read bottom up come out in cube file order.
std::vector<float> latticeImage(int n)
{
    std::vector<float> image(std::size_t(n) * std::size_t(n) * std::size_t(n) * 4);
    std::size_t i = 0;
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                image[i++] = float(toLinear(double(r) / (n - 1)));
                image[i++] = float(toLinear(double(g) / (n - 1)));
                image[i++] = float(toLinear(double(b) / (n - 1)));
                image[i++] = 1;
            }
    return image;
}

std::vector<LayerUniforms> perPixelPasses(const EditState& state, const LutStore& luts)
{
    std::vector<LayerUniforms> passes;
    if (!basicToneIsIdle(*state.basic)) passes.push_back(basicToneUniforms(*state.basic));
    for (const auto& layer : state.layers)
        if (layerIsActive(*layer) && !isSpatialKind(layer->kind)) passes.push_back(layerUniforms(*layer, luts));
    return passes;
}

} // namespace

std::vector<float> buildLUT(Gpu& gpu, const EditState& state, int n)
{
    const int w = n * n;
    const std::vector<float> image = latticeImage(n);
    const GLuint lattice = createFloatTexture(image.data(), w, n);
    // A negative height reads the lattice as stored, without the source flip.
    RenderTarget target = inputPass(gpu, lattice, {0, 1, 1, -1}, w, n, true, *state.basic);
    target = pixelSegment(gpu, target, perPixelPasses(state, gpu.luts));
    RenderTarget out = gpu.pool.acquire(w, n, true);
    outputPass(gpu, target, PixelRect{0, 0, w, n}, w, n, out.fbo, OutputRows::bottomFirst);
    std::vector<float> values = readRGBA32F(out.fbo, w, n);
    gpu.pool.release(target);
    gpu.pool.release(out);
    glDeleteTextures(1, &lattice);
    return values;
}

} // namespace brelo
