// The export: tile plan, names, formats, and whole exports through the GPU (llvmpipe).
#include "imaging/export_format.h"
#include "imaging/export_names.h"
#include "imaging/export_tiles.h"
#include "imaging/lut_export.h"
#include "imaging/photo_export.h"
#include "imaging/photo_sources.h"
#include "imaging/preview_jpeg.h"

#include "host/file_io.h"
#include "host/qimage_bitmap.h"
#include "model/error.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace brelo;

namespace {

namespace fs = std::filesystem;

TEST(ExportTiles, A24MegapixelPhotoRendersInSixTilesWithA210PixelMargin)
{
    const auto tiles = planExportTiles(6000, 4000);
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_EQ(exportTileMargin(6000, 4000), 210);
    const std::array<PixelRect, 6> targets{{{0, 0, 2048, 2048},
                                            {2048, 0, 2048, 2048},
                                            {4096, 0, 1904, 2048},
                                            {0, 2048, 2048, 1952},
                                            {2048, 2048, 2048, 1952},
                                            {4096, 2048, 1904, 1952}}};
    // The source window: the tile widened by 210 on each side, clipped at the edges.
    const std::array<PixelRect, 6> sources{{{0, 0, 2258, 2258},
                                            {1838, 0, 2468, 2258},
                                            {3886, 0, 2114, 2258},
                                            {0, 1838, 2258, 2162},
                                            {1838, 1838, 2468, 2162},
                                            {3886, 1838, 2114, 2162}}};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const auto& [target, o] = tiles[i];
        EXPECT_EQ(target, targets[i]) << i;
        EXPECT_EQ(o.srcRect, sources[i]) << i;
        EXPECT_EQ(o.crop, (PixelRect{target.x - sources[i].x, target.y - sources[i].y, target.w, target.h})) << i;
        EXPECT_EQ(o.originX, sources[i].x) << i;
        EXPECT_EQ(o.originY, sources[i].y) << i;
        EXPECT_EQ((std::array{o.refWidth, o.refHeight, o.outWidth, o.outHeight}),
                  (std::array{6000, 4000, target.w, target.h}))
            << i;
    }
}

TEST(ExportTiles, ASourceWithinOneTileIsOneTileOfItself)
{
    const auto tiles = planExportTiles(2048, 1365);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].target, (PixelRect{0, 0, 2048, 1365}));
    EXPECT_EQ(tiles[0].options.srcRect, (PixelRect{0, 0, 2048, 1365}));
    EXPECT_EQ(tiles[0].options.crop, (PixelRect{0, 0, 2048, 1365}));
}

TEST(ExportTiles, TheLimitIsTheMaximumSideCappedByTheGpu)
{
    EXPECT_EQ(exportLimit(std::nullopt, 16384), 16384);
    EXPECT_EQ(exportLimit(2048, 16384), 2048);
    EXPECT_EQ(exportLimit(20000, 16384), 16384);
    EXPECT_THROW(exportLimit(0, 16384), Error);
}

// Needs the shared test media (a 6000 × 4000 JPEG).
TEST(ExportTiles, TheSourceIsReducedToTheLimitButNeverEnlarged)
{
    const FileRef file = fileRefOf(BRELO_MEDIA_DIR "/landscape-24mp-city-night.jpg");
    const QByteArray bytes = host::readFile(file.path);
    const struct {
        int limit, width, height;
    } cases[] = {{2048, 2048, 1365}, {8000, 6000, 4000}};
    for (const auto& c : cases) {
        const Bitmap source = std::get<Bitmap>(decodeSource(file, bytes, false, 6000, 4000, c.limit));
        EXPECT_EQ(source.width, c.width) << c.limit;
        EXPECT_EQ(source.height, c.height) << c.limit;
    }
}

TEST(ExportNames, BatchNamesAreUniqueWithinTheBatchAndFollowTheFolderSeparator)
{
    EXPECT_EQ(exportFileName("IMG_1", "tiff"), "IMG_1-Brelo.tiff");
    const struct {
        std::string folder;
        std::vector<std::string> names;
        std::vector<std::string> paths;
    } cases[] = {
        {"/home/u/out/", {"a", "a", "b"}, {"/home/u/out/a-Brelo.jpg", "/home/u/out/a-Brelo-2.jpg", "/home/u/out/b-Brelo.jpg"}},
        {"C:\\out\\", {"a"}, {"C:\\out\\a-Brelo.jpg"}},
        {"C:\\out/\\/", {"a"}, {"C:\\out\\a-Brelo.jpg"}},
        {"out", {"a", "a", "a", "a-Brelo-2"}, {"out/a-Brelo.jpg", "out/a-Brelo-2.jpg", "out/a-Brelo-3.jpg", "out/a-Brelo-2-Brelo.jpg"}},
        {"/", {"a"}, {"/a-Brelo.jpg"}},
    };
    for (const auto& c : cases) EXPECT_EQ(batchExportPaths(c.folder, c.names, "jpg"), c.paths) << c.folder;
}

TEST(ExportFormats, IdsParseInAnyCaseAndNothingElse)
{
    EXPECT_EQ(parseExportFormat("jpeg"), ExportFormat::jpeg);
    EXPECT_EQ(parseExportFormat("WebP"), ExportFormat::webp);
    EXPECT_EQ(parseExportFormat("PNG"), ExportFormat::png);
    EXPECT_EQ(parseExportFormat("tiff"), ExportFormat::tiff);
    for (const char* other : {"jpg", "tif", "", "jpegs"}) EXPECT_EQ(parseExportFormat(other), std::nullopt) << other;
    EXPECT_EQ(formatInfo(ExportFormat::tiff).bits, 16);
    EXPECT_EQ(formatInfo(ExportFormat::jpeg).extension, "jpg");
}

// The tests below render through the GPU (llvmpipe).

Renderer& sharedRenderer()
{
    static Renderer renderer;
    return renderer;
}

// Texture everywhere (a pattern with edges and smooth ramps), so that blurs, grain
// and vignette all show at tile borders.
Bitmap pattern(int w, int h)
{
    Bitmap bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = bitmap.pixel(x, y);
            p[0] = std::uint8_t(x * 255 / (w - 1));
            p[1] = std::uint8_t(y * 255 / (h - 1));
            p[2] = ((x / 37 + y / 23) % 2) ? 200 : 40;
            p[3] = 255;
        }
    return bitmap;
}

fs::path tempDir()
{
    const fs::path dir = fs::temp_directory_path() / "brelo-export-test";
    fs::create_directories(dir);
    return dir;
}

EditState withBasic(void (*change)(BasicSettings&))
{
    EditState state;
    BasicSettings basic = *state.basic;
    change(basic);
    state.basic = share(basic);
    return state;
}

QImage readImage(const fs::path& path)
{
    QImage image(QString::fromStdString(path.string()));
    return image.convertToFormat(QImage::Format_RGBA8888);
}

// The largest differences, in 8-bit levels, between a tiled export of `state` and one
// render of the whole image: within one tile margin of a border between tiles, and
// elsewhere. Also checks that every tile reports its progress.
struct SeamDifference {
    int nearBorders = 0;
    int elsewhere = 0;
};

SeamDifference tiledAgainstWhole(const EditState& state)
{
    Renderer& renderer = sharedRenderer();
    constexpr int w = 2600, h = 2300; // four tiles, borders at x = 2048 and y = 2048
    const Bitmap source = pattern(w, h);
    const fs::path path = tempDir() / "seams.png";
    int calls = 0;
    exportPhoto(renderer, renderer.upload(source), state, {ExportFormat::png, 1}, path.string(), [&](int done, int count) {
        EXPECT_EQ(done, ++calls);
        EXPECT_EQ(count, 4);
    });
    EXPECT_EQ(calls, 4);
    const QImage tiled = readImage(path);
    EXPECT_EQ(tiled.size(), QSize(w, h));

    RenderOptions whole;
    whole.refWidth = whole.outWidth = w;
    whole.refHeight = whole.outHeight = h;
    const SourceTexture tex = renderer.upload(source);
    const Bitmap single = std::get<Bitmap>(renderer.renderPixels(tex, state, whole, 8));
    renderer.dispose(tex);
    const int margin = exportTileMargin(w, h);
    const auto nearBorder = [&](int v) { return std::abs(v - kExportTileSize) <= margin; };
    SeamDifference worst;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* a = tiled.constScanLine(y);
        const std::uint8_t* b = single.pixel(0, y);
        for (int i = 0; i < w * 4; ++i) {
            int& slot = nearBorder(i / 4) || nearBorder(y) ? worst.nearBorders : worst.elsewhere;
            slot = std::max(slot, std::abs(int(a[i]) - int(b[i])));
        }
    }
    return worst;
}

int worstOf(const SeamDifference& d) { return std::max(d.nearBorders, d.elsewhere); }

TEST(PhotoExport, TilesJoinWithoutSeamsUnderVignetteGrainAndClarity)
{
    const EditState effects = withBasic([](BasicSettings& b) {
        b.vignette = -60;
        b.grain = 50;
        b.shadows = 40;
    });
    const EditState clarity = withBasic([](BasicSettings& b) { b.clarity = 70; });
    // Two levels: llvmpipe's sRGB decode and the blur pyramid's rounding at the margin.
    EXPECT_LE(worstOf(tiledAgainstWhole(effects)), 2) << "vignette, grain and shadows";
    EXPECT_LE(worstOf(tiledAgainstWhole(clarity)), 2) << "clarity";
}

// Regression: the blur pyramid halved each tile from its own corner, so clarity's
// blur followed another grid in every tile. The output hides most of that below 0,
// where clarity's undershoot is clipped; a negative vignette screens those values up
// into the toe of the sRGB curve (slope 12.92), and the tiles differed by up to 14
// levels, far from their borders too.
// Near a border, the margin (3.5 % of the long side) holds 2.33σ of clarity's blur
// (σ = 1.5 %): about 1 % of the Gaussian lies beyond the tile's source, where
// clamp-to-edge repeats the edge row. On this pattern (blue checks of 40 and 200
// levels) that moves the blur by up to about 0.003 in linear light, clarity's 0.385
// passes on 0.001, and the toe shows it as up to 3.3 levels.
TEST(PhotoExport, TilesJoinWithoutSeamsWhenClarityMeetsVignette)
{
    const SeamDifference d = tiledAgainstWhole(withBasic([](BasicSettings& b) {
        b.vignette = -60;
        b.grain = 50;
        b.clarity = 70;
    }));
    EXPECT_LE(d.elsewhere, 2);
    EXPECT_LE(d.nearBorders, 4);
}

std::string tiffInfo(const fs::path& path)
{
    FILE* pipe = popen(("tiffinfo " + path.string() + " 2>&1").c_str(), "r");
    std::string text;
    std::array<char, 4096> buffer{};
    while (const auto n = fread(buffer.data(), 1, buffer.size(), pipe)) text.append(buffer.data(), n);
    pclose(pipe);
    return text;
}

TEST(PhotoExport, EveryFormatWritesAFileOfTheCroppedSize)
{
    Renderer& renderer = sharedRenderer();
    EditState turned;
    turned.crop.quarterTurns = 1;
    for (const auto& format : EXPORT_FORMATS) {
        const fs::path path = tempDir() / ("turned." + std::string(format.extension));
        exportPhoto(renderer, renderer.upload(pattern(300, 200)), turned, {format.format, 0.92}, path.string());
        if (format.format == ExportFormat::tiff) {
            const std::string info = tiffInfo(path);
            EXPECT_NE(info.find("Image Width: 200 Image Length: 300"), std::string::npos) << info;
            EXPECT_NE(info.find("Bits/Sample: 16"), std::string::npos) << info;
            EXPECT_NE(info.find("Samples/Pixel: 3"), std::string::npos) << info;
            EXPECT_NE(info.find("RGB color"), std::string::npos) << info;
        } else {
            EXPECT_EQ(readImage(path).size(), QSize(200, 300)) << format.shownAs;
        }
    }
    EXPECT_EQ(renderer.pooledTargets(), 0u) << "the pool is trimmed after each export";
}

TEST(PhotoExport, AFailedEncodeLeavesTheExistingFileAndNoTemporaryFile)
{
    Renderer& renderer = sharedRenderer();
    const fs::path dir = tempDir() / "kept";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "wide.webp";
    std::ofstream(path) << "the earlier export";
    // WebP cannot hold a picture wider than 16383 pixels.
    try {
        exportPhoto(renderer, renderer.upload(pattern(16384, 2)), {}, {ExportFormat::webp, 0.9}, path.string());
        ADD_FAILURE() << "a 16384-pixel WebP was written";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
    std::ifstream kept(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the earlier export");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_EQ(renderer.pooledTargets(), 0u);
}

TEST(PreviewJpeg, FitsTheFullSizeIntoTheMaximumSideWithTheCropApplied)
{
    Renderer& renderer = sharedRenderer();
    const SourceTexture preview = renderer.upload(pattern(2200, 1467));
    EditState turned;
    turned.crop.quarterTurns = 1;
    const struct {
        EditState state;
        int maxSide, width, height;
    } cases[] = {{{}, 1024, 1024, 683}, {turned, 1024, 683, 1024}, {{}, 8000, 6000, 4000}, {{}, 1, 1, 1}};
    for (const auto& c : cases) {
        const PreviewJPEG jpeg = renderPreviewJPEG(renderer, preview, 6000, 4000, c.state, c.maxSide);
        EXPECT_EQ(jpeg.width, c.width) << c.maxSide;
        EXPECT_EQ(jpeg.height, c.height) << c.maxSide;
        EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(jpeg.base64)), jpeg.bytes);
        EXPECT_EQ(jpeg.base64.size() % 4, 0u) << "padded";
        EXPECT_EQ(QImage::fromData(jpeg.bytes, "jpeg").size(), QSize(jpeg.width, jpeg.height));
    }
    renderer.dispose(preview);
}

TEST(LutExport, AnUneditedLutOfSizeTwoIsTheIdentityTitledByTheFileName)
{
    const fs::path path = tempDir() / "warm-look.cube";
    exportLUTFile(sharedRenderer(), {}, path.string(), 2);
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "# Created by Brelo 墨澄\n"
                          "TITLE \"warm-look\"\n"
                          "LUT_3D_SIZE 2\n"
                          "DOMAIN_MIN 0.0 0.0 0.0\n"
                          "DOMAIN_MAX 1.0 1.0 1.0\n"
                          "0.000000 0.000000 0.000000\n"
                          "1.000000 0.000000 0.000000\n"
                          "0.000000 1.000000 0.000000\n"
                          "1.000000 1.000000 0.000000\n"
                          "0.000000 0.000000 1.000000\n"
                          "1.000000 0.000000 1.000000\n"
                          "0.000000 1.000000 1.000000\n"
                          "1.000000 1.000000 1.000000\n");
    EXPECT_THROW(exportLUTFile(sharedRenderer(), {}, path.string(), 1), Error);
}

} // namespace
