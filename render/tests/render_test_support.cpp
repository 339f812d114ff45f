/*
 * Helpers shared by the renderer tests. They provide one process-wide `Renderer` and synthetic
 * RGBA images. They also build edit states and whole-image render options. Finally, they turn
 * rendered pixels into encoded 0..1 colours measured in 8-bit steps.
 */
#include "render_test_support.h"

#include <algorithm>
#include <cmath>

namespace brelo::test {

Renderer& sharedRenderer()
{
    // A function-local static is built on first use and lives to process end. Registered LUTs and
    // pooled targets therefore carry from one test to the next in the same process.
    static Renderer renderer;
    return renderer;
}

Bitmap paletteImage()
{
    Bitmap image(64, 64);
    for (int i = 0; i < 64 * 64; ++i) {
        std::uint8_t* p = image.pixels.data() + i * 4;
        // Level 17·n covers 0..255 in 16 steps. For example, i = 273 gives red 273 mod 16 = 1,
        // green 17 mod 16 = 1 and blue 1, that is (17, 17, 17).
        p[0] = std::uint8_t(17 * (i % 16));
        p[1] = std::uint8_t(17 * (i / 16 % 16));
        p[2] = std::uint8_t(17 * (i / 256));
        p[3] = 255;
    }
    return image;
}

Bitmap solidImage(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    Bitmap image(w, h);
    for (int i = 0; i < w * h; ++i) {
        image.pixels[std::size_t(i) * 4 + 0] = r;
        image.pixels[std::size_t(i) * 4 + 1] = g;
        image.pixels[std::size_t(i) * 4 + 2] = b;
        image.pixels[std::size_t(i) * 4 + 3] = 255;
    }
    return image;
}

EditState editBasic(const std::function<void(BasicSettings&)>& change)
{
    EditState state;
    // Starts from a copy of the default basic settings, so `change` only has to set what differs.
    BasicSettings basic = *state.basic;
    change(basic);
    state.basic = share(basic);
    return state;
}

RenderOptions wholeImage(int w, int h)
{
    RenderOptions options;
    options.refWidth = w;
    options.refHeight = h;
    options.outWidth = w;
    options.outHeight = h;
    return options;
}

Rgb encodedAt(const Bitmap& image, int x, int y)
{
    const std::uint8_t* p = image.pixel(x, y);
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
}

Samples16 render16(const SourceTexture& tex, const EditState& state, const RenderOptions& options)
{
    // `std::get` throws if the variant holds the other alternative; a depth of 16 is expected to
    // yield `Samples16`.
    return std::get<Samples16>(sharedRenderer().renderPixels(tex, state, options, 16));
}

std::vector<Rgb> encodedPixels(const Samples16& image)
{
    // Four samples per pixel; alpha is dropped and 65535 maps to 1.0.
    std::vector<Rgb> pixels(image.samples.size() / 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k) pixels[i][k] = image.samples[i * 4 + k] / 65535.0;
    return pixels;
}

double maxStepsFromReference(const Bitmap& source, const Bitmap& rendered,
                             const std::function<std::vector<Rgb>(const Rgb&)>& reference)
{
    double worst = 0;
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            const Rgb actual = encodedAt(rendered, x, y);
            // 255 is the largest possible difference. If the reference offers no colour, the pixel
            // counts as 255 steps off.
            double best = 255;
            for (const Rgb& expected : reference(encodedAt(source, x, y))) {
                double steps = 0;
                for (int k = 0; k < 3; ++k) steps = std::max(steps, std::abs(actual[k] - expected[k]) * 255);
                best = std::min(best, steps);
            }
            worst = std::max(worst, best);
        }
    return worst;
}

} // namespace brelo::test
