/*
 * Tests the renderer's frame-level behaviour rather than any one adjustment. It covers which
 * passes run, the orientation and size of each readback, region renders and 16-bit clamping. It
 * also covers the size cap of the target pool and reuse of larger pooled targets, and 3D LUTs
 * built from an edit state. The last tests cover LUT registration, restoring the caller's EGL
 * context and the message of a failed shader compile. The pool tests call `trim` first, so their
 * counts do not depend on earlier tests sharing the renderer.
 */
#include "render_test_support.h"

#include "model/error.h"
#include "render/gpu_context.h"
#include "render/program.h"
#include "render/shader_library.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cmath>

namespace brelo::test {
namespace {

TEST(RendererFrame, UneditedStateRunsInputAndOutputOnlyAndReturnsTheSource)
{
    Renderer& renderer = sharedRenderer();
    const Bitmap source = paletteImage();
    const SourceTexture tex = renderer.upload(source);
    const Bitmap out = renderer.renderBitmap(tex, EditState{}, wholeImage(64, 64));
    renderer.dispose(tex);
    EXPECT_EQ(renderer.lastPasses(), (std::vector<std::string>{"input", "output"}));
    ASSERT_EQ(out.width, 64);
    ASSERT_EQ(out.height, 64);
    // A tolerance of one per byte allows for rounding on the way through decode and encode.
    for (std::size_t i = 0; i < source.pixels.size(); ++i)
        ASSERT_LE(std::abs(int(out.pixels[i]) - int(source.pixels[i])), 1) << "byte " << i;
}

// Top row red, bottom row blue.
Bitmap redOverBlue()
{
    // Starts all blue, then sets row y = 0 to red.
    Bitmap image = solidImage(3, 2, 0, 0, 255);
    for (int x = 0; x < 3; ++x) {
        std::uint8_t* p = image.pixel(x, 0);
        p[0] = 255;
        p[2] = 0;
    }
    return image;
}

TEST(RendererFrame, EveryReadbackComesOutTopRowFirstExceptTheSmallOne)
{
    Renderer& renderer = sharedRenderer();
    const SourceTexture tex = renderer.upload(redOverBlue());
    const RenderOptions options = wholeImage(3, 2);
    std::vector<std::uint8_t> small;
    // The small readback arrives through this callback and is copied at once.
    const Bitmap bitmap = renderer.renderBitmap(tex, EditState{}, options, [&](const std::uint8_t* rgba, int w, int h) {
        small.assign(rgba, rgba + std::size_t(w) * std::size_t(h) * 4);
    });
    const Bitmap pixels8 = std::get<Bitmap>(renderer.renderPixels(tex, EditState{}, options, 8));
    const Samples16 pixels16 = std::get<Samples16>(renderer.renderPixels(tex, EditState{}, options, 16));
    renderer.dispose(tex);

    EXPECT_EQ(bitmap.pixel(0, 0)[0], 255);
    EXPECT_EQ(bitmap.pixel(0, 1)[2], 255);
    EXPECT_EQ(pixels8.pixel(0, 0)[0], 255);
    EXPECT_EQ(pixels8.pixel(0, 1)[2], 255);
    EXPECT_EQ(pixels16.samples[0], 65535);
    // Index 12 is the blue sample of pixel 3, the first pixel of the second row.
    EXPECT_EQ(pixels16.samples[3 * 4 + 2], 65535);
    ASSERT_EQ(small.size(), 3u * 2u * 4u);
    // The small readback starts with the bottom, blue row; its pixel 3 (index 12) is top-row red.
    EXPECT_EQ(small[2], 255); // bottom row first: blue
    EXPECT_EQ(small[3 * 4], 255);
}

TEST(RendererFrame, SmallReadbackIsAtMost360PixelsLong)
{
    Renderer& renderer = sharedRenderer();
    const SourceTexture tex = renderer.upload(solidImage(64, 40, 10, 200, 30));
    RenderOptions options = wholeImage(64, 40);
    options.outWidth = 900;
    options.outHeight = 500;
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> first;
    const Bitmap out = renderer.renderBitmap(tex, EditState{}, options, [&](const std::uint8_t* rgba, int rw, int rh) {
        w = rw;
        h = rh;
        first.assign(rgba, rgba + 4);
    });
    renderer.dispose(tex);
    // The longer side is capped at 360 with the aspect kept: 900 × 500 becomes 360 × 200, a ratio
    // of 1.8 in both.
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(out.width, 900);
    EXPECT_EQ(out.height, 500);
    EXPECT_EQ(first, (std::vector<std::uint8_t>{10, 200, 30, 255}));
}

TEST(RendererFrame, RegionRenderEqualsTheSamePixelsOfTheWholeRender)
{
    Renderer& renderer = sharedRenderer();
    const SourceTexture tex = renderer.upload(paletteImage());
    const EditState state = editBasic([](BasicSettings& b) {
        b.exposure = 0.3;
        b.temperature = 20;
        b.contrast = 50;
        b.vibrance = 40;
        b.shadowTint = 30;
    });
    const Bitmap whole = renderer.renderBitmap(tex, state, wholeImage(64, 64));

    RenderOptions region = wholeImage(64, 64);
    region.srcRect = PixelRect{10, 6, 50, 40};
    region.crop = PixelRect{5, 4, 30, 20};
    region.originX = 10;
    region.originY = 6;
    region.outWidth = 30;
    region.outHeight = 20;
    const Bitmap part = renderer.renderBitmap(tex, state, region);
    renderer.dispose(tex);

    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(part.pixel(x, y)[k], whole.pixel(15 + x, 10 + y)[k]) << x << ", " << y;
}

TEST(RendererFrame, SixteenBitOutputClampsAtOne)
{
    Renderer& renderer = sharedRenderer();
    Bitmap source = solidImage(3, 1, 255, 255, 255);
    std::fill_n(source.pixel(1, 0), 3, std::uint8_t(200));
    std::fill_n(source.pixel(2, 0), 3, std::uint8_t(0));
    const SourceTexture tex = renderer.upload(source);
    const Samples16 plain = std::get<Samples16>(renderer.renderPixels(tex, EditState{}, wholeImage(3, 1), 16));
    const Samples16 brighter = std::get<Samples16>(
        renderer.renderPixels(tex, editBasic([](BasicSettings& b) { b.exposure = 1; }), wholeImage(3, 1), 16));
    renderer.dispose(tex);
    // White is exactly 1.0 and maps to 65535; so does everything pushed above 1.
    const std::vector<std::uint16_t> ends{65535, 65535, 65535, 65535, 0, 0, 0, 65535};
    const auto whiteAndBlack = [](const Samples16& s) {
        std::vector<std::uint16_t> v(s.samples.begin(), s.samples.begin() + 4);
        // Keeps samples 0..3 (white) and 8..11 (black) and skips the middle pixel.
        v.insert(v.end(), s.samples.begin() + 8, s.samples.end());
        return v;
    };
    EXPECT_EQ(whiteAndBlack(plain), ends);
    EXPECT_EQ(whiteAndBlack(brighter), ends);
    // 200·257 = 51400, which is 200/255 in 16 bits; 128 is half of 257.
    EXPECT_NEAR(plain.samples[4], 200 * 257, 128); // within half an 8-bit step
    EXPECT_EQ(brighter.samples[4], 65535);
}

TEST(RendererFrame, PoolHoldsAtMost14SpareTargets)
{
    Renderer& renderer = sharedRenderer();
    const SourceTexture tex = renderer.upload(paletteImage());
    const EditState state = editBasic([](BasicSettings& b) {
        b.shadows = 40;
        b.contrast = 20;
    });
    for (int i = 0; i < 20; ++i) {
        RenderOptions options = wholeImage(64, 64);
        // Sizes run from 64 × 64 down to 45 × 26, one new size per render.
        options.srcRect = PixelRect{0, 0, 64 - i, 64 - 2 * i}; // a new size every time
        options.outWidth = 64 - i;
        options.outHeight = 64 - 2 * i;
        renderer.renderBitmap(tex, state, options);
        ASSERT_LE(renderer.pooledTargets(), 14u) << "render " << i;
    }
    // Twenty renders fill the pool to exactly the cap, and `trim` empties it.
    EXPECT_EQ(renderer.pooledTargets(), 14u);
    renderer.trim();
    EXPECT_EQ(renderer.pooledTargets(), 0u);
    renderer.dispose(tex);
}

// The pool serves a pass from a spare texture larger than it needs. Every read stays
// inside the part in use (clamped at its edges), so the stale pixels beyond it change
// nothing: a render into the spares of a larger, white render equals the same render
// into fresh targets of its own size, bit for bit.
TEST(RendererFrame, LargerPooledTargetsChangeNoPixel)
{
    Renderer& renderer = sharedRenderer();
    const SourceTexture photo = renderer.upload(paletteImage());
    const SourceTexture white = renderer.upload(solidImage(80, 72, 255, 255, 255));
    EditState state = editBasic([](BasicSettings& b) {
        b.shadows = 60;
        b.clarity = 40;
        b.dehaze = 30;
        b.noiseReduction = 40;
        b.sharpen = 50;
        b.vignette = -30;
        b.grain = 20;
    });
    AdjustmentLayer hdr = makeLayer(LayerKind::hdrToning);
    hdr.opacity = 60;
    state.layers = {share(hdr)};

    renderer.trim();
    // Run after `trim`, so `targets` counts only what one fresh 64 × 64 render leaves behind.
    const Samples16 fresh = render16(photo, state, wholeImage(64, 64));
    const std::size_t targets = renderer.pooledTargets();
    renderer.trim();
    render16(white, state, wholeImage(80, 72));
    const std::size_t spares = renderer.pooledTargets();
    const Samples16 reused = render16(photo, state, wholeImage(64, 64));
    // If no target had been reused, the pool would hold the spares plus this render's own targets.
    EXPECT_LT(renderer.pooledTargets(), spares + targets) << "some targets came from the larger render's spares";
    EXPECT_EQ(reused.samples, fresh.samples);
    renderer.dispose(photo);
    renderer.dispose(white);
}

// Linear-light inputs are encoded on the way out: lattice point i of n is i/(n−1).
void expectIdentityLattice(const std::vector<float>& lut, int n)
{
    ASSERT_EQ(lut.size(), std::size_t(n) * n * n * 4);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                // Red varies fastest and blue slowest, with four floats (RGBA) per lattice point.
                const float* v = lut.data() + ((std::size_t(b) * n + g) * n + r) * 4;
                ASSERT_NEAR(v[0], float(r) / (n - 1), 1e-4) << r << " " << g << " " << b;
                ASSERT_NEAR(v[1], float(g) / (n - 1), 1e-4) << r << " " << g << " " << b;
                ASSERT_NEAR(v[2], float(b) / (n - 1), 1e-4) << r << " " << g << " " << b;
                ASSERT_EQ(v[3], 1.0f);
            }
}

TEST(RendererFrame, BuildLutOfAnUneditedStateIsTheIdentity)
{
    Renderer& renderer = sharedRenderer();
    const std::vector<float> two = renderer.buildLUT(EditState{}, 2);
    expectIdentityLattice(two, 2);
    // With n = 2, point 0 is black with alpha 1 and point 7 (r = g = b = 1) is white.
    EXPECT_EQ(std::vector<float>(two.begin(), two.begin() + 4), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_NEAR(two[7 * 4], 1.0f, 1e-5);
    EXPECT_NEAR(two[7 * 4 + 2], 1.0f, 1e-5);
    expectIdentityLattice(renderer.buildLUT(EditState{}, 33), 33);
}

TEST(RendererFrame, BuildLutLeavesOutNeighbourhoodPasses)
{
    Renderer& renderer = sharedRenderer();
    // Shadows needs neighbourhood passes, which `buildLUT` drops. The lattice stays the identity,
    // and only input and output run.
    expectIdentityLattice(renderer.buildLUT(editBasic([](BasicSettings& b) { b.shadows = 50; }), 33), 33);
    EXPECT_EQ(renderer.lastPasses(), (std::vector<std::string>{"input", "output"}));
}

TEST(RendererFrame, BuildLutOfExposurePlusOneIsBrighter)
{
    Renderer& renderer = sharedRenderer();
    const int n = 9;
    const std::vector<float> lut = renderer.buildLUT(editBasic([](BasicSettings& b) { b.exposure = 1; }), n);
    for (int i = 0; i < n * n * n; ++i)
        for (int k = 0; k < 3; ++k) {
            // Lattice index i splits into r = i mod n, g = (i div n) mod n and b = i div n²; 9³ =
            // 729 points.
            const int index = k == 0 ? i % n : k == 1 ? i / n % n : i / (n * n);
            const float identity = float(index) / (n - 1);
            const float v = lut[std::size_t(i) * 4 + std::size_t(k)];
            if (index == 0 || index == n - 1)
                EXPECT_NEAR(v, identity, 1e-4); // black stays black, white clips at white
            else
                EXPECT_GT(v, identity + 0.05f);
        }
}

TEST(RendererFrame, KeepsParsedLutsByKey)
{
    Renderer& renderer = sharedRenderer();
    CubeLUT lut;
    lut.size = 2;
    // A 2-point lattice of 8 points with three floats each, 24 values, unlike the four-float
    // lattice `buildLUT` returns.
    lut.data = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1};
    renderer.setLUT("/looks/a.cube", lut);
    ASSERT_NE(renderer.luts("/looks/a.cube"), nullptr);
    EXPECT_EQ(renderer.luts("/looks/a.cube")->size, 2);
    EXPECT_EQ(renderer.luts("/looks/b.cube"), nullptr);
    // OpenGL ES 3.0 requires a maximum texture size of at least 2048.
    EXPECT_GE(renderer.maxTextureSize(), 2048);
}

// The interface toolkit shares the thread: whatever it had current must be current
// again after every renderer call, and nothing must be left current otherwise.
TEST(RendererFrame, RestoresTheCallersContext)
{
    Renderer& renderer = sharedRenderer();
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    ASSERT_TRUE(eglInitialize(display, nullptr, nullptr));
    ASSERT_TRUE(eglBindAPI(EGL_OPENGL_ES_API));
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    ASSERT_TRUE(eglChooseConfig(display, configAttribs, &config, 1, &count));
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext mine = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    ASSERT_NE(mine, EGL_NO_CONTEXT);

    // Nothing is current here, and nothing may be current afterwards.
    renderer.buildLUT(EditState{}, 2);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);

    ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, mine));
    // EGL keeps the bound API per thread; binding desktop GL checks that the renderer restores it.
    eglBindAPI(EGL_OPENGL_API);
    renderer.buildLUT(EditState{}, 2);
    EXPECT_EQ(eglQueryAPI(), EGLenum(EGL_OPENGL_API));
    // `eglGetCurrentContext` answers for the bound API, so ES is bound again before asking for
    // `mine`.
    eglBindAPI(EGL_OPENGL_ES_API);
    EXPECT_EQ(eglGetCurrentContext(), mine);

    // Leaves the thread with nothing current for later tests in the process.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, mine);
}

TEST(RendererFrame, ShaderFailureNamesTheProgramAndCarriesTheLog)
{
    GpuContext context;
    // `binding` is kept to the end of the test; the GL calls below run while it exists.
    auto binding = context.bind();
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexShaderSource(), "vertex");
    // Assigning to an undeclared name makes the fragment shader fail to compile.
    const std::string broken = fragmentShaderSource("copy") + "\nvoid oops() { undeclared = 1.0; }\n";
    try {
        Program program("copy", vertex, broken);
        FAIL() << "compiled";
    } catch (const Error& e) {
        const std::string message = e.what();
        // `rfind` at position 0 tests that the message starts with the program name.
        EXPECT_EQ(message.rfind("copy: ", 0), 0u) << message;
        EXPECT_NE(message.find("undeclared"), std::string::npos) << message;
    }
    // Reached in both outcomes, since the catch handles the throw.
    glDeleteShader(vertex);
}

} // namespace
} // namespace brelo::test
