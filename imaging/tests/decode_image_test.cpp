// Decoding the shared test photos (../shared/media) through the built-in and host routes.
#include "imaging/decode_image.h"
#include "imaging/photo_sources.h"

#include "model/error.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

using namespace brelo;

namespace {

// Root folder of the shared test photos, taken from the BRELO_MEDIA_DIR build definition; every
// relative name below is joined to it with a slash.
const std::string kMedia = BRELO_MEDIA_DIR;

// A file that fails to open is recorded as a failure tagged with its path, but the test goes on
// and readAll then returns empty bytes.
QByteArray bytesOf(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

// The bytes are read from the FileRef's own path, so they match the file the decoder is told
// about. With the default limit of 0, the first test expects the full-size bitmap.
DecodedImage decode(const std::string& relative, int limit = 0)
{
    const FileRef file = fileRefOf(kMedia + "/" + relative);
    return decodeImage(file, bytesOf(file.path), limit);
}

// Mean absolute difference per channel value, in 8-bit levels.
double meanDifference(const Bitmap& a, const Bitmap& b)
{
    // A size mismatch is recorded. When the pixel buffers differ in length, 255 is returned, the
    // largest possible level gap, so any threshold check fails instead of reading past the shorter
    // buffer.
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    if (a.pixels.size() != b.pixels.size()) return 255;
    double sum = 0;
    // Steps over RGBA pixels four bytes at a time and compares only the first three channels, so
    // alpha is ignored. The byte values promote to int, so the subtraction cannot wrap.
    for (std::size_t i = 0; i < a.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c) sum += std::abs(a.pixels[i + c] - b.pixels[i + c]);
    // The divisor is the number of colour values. For example, a 2×1 bitmap has 8 bytes, so its
    // sum is divided by 6.
    return sum / (a.pixels.size() / 4 * 3);
}

TEST(DecodeImage, EveryFormatOpensAtItsShownSize)
{
    const struct {
        const char* file;
        int width, height;
    } cases[] = {
        {"landscape-12mp-mountain-sunset.jpg", 4272, 2848},
        {"flowers-3mp.png", 2268, 1512},
        {"man-walking-16bit.png", 290, 442},
        {"man-walking-16bit.tif", 290, 442},      // host route
        {"window-hibiscus-lzw.tif", 768, 512},    // host route
        {"stonehenge-adobergb.webp", 1200, 800},
        {"yellow-rose-lossless-alpha.webp", 400, 301},
        {"garden-animated.gif", 800, 800},        // the first frame
        {"marbles-24bit.bmp", 1419, 1001},
        {"python-icon-multisize.ico", 256, 256},  // the largest entry
        {"buffet-12mp-displayp3.avif", 3024, 4032},
        {"orientation/portrait-10mp-orientation-6-DERIVED.jpg", 2560, 3837},
    };
    // Each case expects the decoded bitmap and the reported full size to be equal, so no format
    // may be reduced without a limit. The sizes are upright sizes, after any orientation tag is
    // applied.
    for (const auto& c : cases) {
        const DecodedImage d = decode(c.file);
        EXPECT_EQ(d.bitmap.width, c.width) << c.file;
        EXPECT_EQ(d.bitmap.height, c.height) << c.file;
        EXPECT_EQ(d.fullWidth, c.width) << c.file;
        EXPECT_EQ(d.fullHeight, c.height) << c.file;
    }
}

// The eight files are separate encodings with their number burnt in, so they are
// compared at a coarse scale, where only the layout of the scene counts.
TEST(DecodeImage, OrientationTagsAreApplied)
{
    // Reducing to a long edge of 12 blurs away the burnt-in numbers. A width of 9 then means the
    // upright scene is taller than wide (9×12).
    const auto coarse = [](const Bitmap& b) { return downscale(b, 12); };
    const Bitmap upright = coarse(decode("orientation/waterfall-orientation-1.jpg").bitmap);
    ASSERT_EQ(upright.width, 9);
    // Copies rows in reverse order, mirroring the scene top to bottom. Its gap from the upright
    // copy sets the scale of a wrongly laid-out image.
    Bitmap upsideDown = upright;
    for (int y = 0; y < upright.height; ++y)
        std::copy_n(upright.pixel(0, upright.height - 1 - y), upright.width * 4, upsideDown.pixel(0, y));
    const double wrong = meanDifference(upsideDown, upright);
    // Each of the tags 2 to 8 must come out at under a third of that gap once the decoder applies
    // it.
    for (int o = 2; o <= 8; ++o) {
        const Bitmap b = coarse(decode("orientation/waterfall-orientation-" + std::to_string(o) + ".jpg").bitmap);
        EXPECT_LT(meanDifference(b, upright), wrong / 3) << "orientation " << o;
    }
}

TEST(DecodeImage, DerivedOrientation6MatchesItsUprightSource)
{
    const Bitmap rotated = decode("orientation/portrait-10mp-orientation-6-DERIVED.jpg").bitmap;
    const Bitmap upright = decode("portrait-10mp-drum-and-wine.jpg").bitmap;
    // The rotated file must match its upright source to within one level on average.
    EXPECT_LT(meanDifference(rotated, upright), 1.0);
}

TEST(DecodeImage, PreviewOfALargeJpegIsDecodedReduced)
{
    // The test expects the long edge to come down to 2200 while the full size is still reported.
    // 4000·2200/6000 = 1466.7 gives 1467; for the portrait file, 2560·2200/3837 = 1467.8 gives
    // 1468.
    const DecodedImage d = decode("landscape-24mp-city-night.jpg", kPreviewLongEdge);
    EXPECT_EQ(d.bitmap.width, 2200);
    EXPECT_EQ(d.bitmap.height, 1467);
    EXPECT_EQ(d.fullWidth, 6000);
    EXPECT_EQ(d.fullHeight, 4000);
    const DecodedImage portrait = decode("orientation/portrait-10mp-orientation-6-DERIVED.jpg", kPreviewLongEdge);
    EXPECT_EQ(portrait.bitmap.width, 1468);
    EXPECT_EQ(portrait.bitmap.height, 2200);
    EXPECT_EQ(portrait.fullWidth, 2560);
}

TEST(Downscale, SizesFollowTheLongEdge)
{
    // Worked cases: 1467·280/2200 = 186.7 gives 187. A 1000×800 bitmap under a 2200 limit stays as
    // it is, since downscaling never enlarges. 5000×1 at 160 keeps a height of 1 rather than
    // rounding 0.03 down to nothing.
    const struct {
        int w, h, limit, outW, outH;
    } cases[] = {
        {6000, 4000, 2200, 2200, 1467}, {2200, 1467, 280, 280, 187}, {2200, 1467, 160, 160, 107},
        {1000, 800, 2200, 1000, 800},   {1000, 800, 280, 280, 224},  {1000, 800, 160, 160, 128},
        {5000, 1, 160, 160, 1},
    };
    for (const auto& c : cases) {
        const Bitmap b = downscale(Bitmap(c.w, c.h), c.limit);
        EXPECT_EQ(b.width, c.outW) << c.w << "x" << c.h << " to " << c.limit;
        EXPECT_EQ(b.height, c.outH) << c.w << "x" << c.h << " to " << c.limit;
    }
}

TEST(DecodeImage, BadFilesFailWithAClearMessage)
{
    // The process id in the folder name keeps concurrent test runs from sharing files.
    const auto dir = std::filesystem::temp_directory_path() / ("brelo-decode-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string text = (dir / "notes.jpg").string();
    // Three bad inputs: plain text under a JPEG name, the first half of a real JPEG, and an
    // unknown extension.
    std::ofstream(text) << "just some text";
    const std::string truncated = (dir / "cut.jpg").string();
    const QByteArray full = bytesOf(kMedia + "/landscape-12mp-mountain-sunset.jpg");
    std::ofstream(truncated, std::ios::binary).write(full.constData(), full.size() / 2);
    const std::string unknown = (dir / "photo.xyz").string();
    std::ofstream(unknown) << "??";

    // A missing file must carry the system's own message; the other cases must name the file or
    // say the data was truncated.
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {(dir / "missing.jpg").string(), "No such file or directory"},
        {text, "notes.jpg"},
        {truncated, "truncated"},
        {unknown, "photo.xyz"},
    };
    // Each path must throw a brelo Error; returning normally is reported as a failure.
    for (const auto& c : cases) {
        try {
            decodeStandardPhoto(fileRefOf(c.path));
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

// Extensions match in any letter case, and both slash kinds separate folders. fileBaseName drops
// only the last extension, and a name that starts with a dot is kept whole.
TEST(FileKinds, ByExtensionInAnyCase)
{
    EXPECT_TRUE(isSupportedFile("IMG_0001.JPG"));
    EXPECT_TRUE(isSupportedFile("/x/scan.TIF"));
    EXPECT_TRUE(isRawFile("C:\\photos\\DSC.NEF"));
    EXPECT_FALSE(isRawFile("DSC.jpg"));
    EXPECT_FALSE(isSupportedFile("notes.txt"));
    EXPECT_FALSE(isSupportedFile("README"));
    EXPECT_EQ(fileNameOf("C:\\a/b\\c.d.jpg"), "c.d.jpg");
    EXPECT_EQ(fileBaseName("/a/c.d.jpg"), "c.d");
    EXPECT_EQ(fileBaseName("/a/.hidden"), ".hidden");
    EXPECT_EQ(fileBaseName("/a/noext"), "noext");
}

} // namespace
