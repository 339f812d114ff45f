/*
 * Tests writeTiff16 against libtiff's own reader. Each written file is reopened, and its tags,
 * strip size and RGB samples are compared with the source pattern. A sample count that doesn't
 * match the size must throw before any file appears. Failed writes (a missing folder, a directory
 * as the target, a file size limit hit mid-image) must leave the previous file in place and no
 * extra entries behind.
 */
#include "host/tiff_writer.h"
#include "temp_dir.h"

#include "model/error.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/resource.h>

using namespace brelo;
using namespace brelo::host;
using brelo::host::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// Every sample distinct, alpha included, so a dropped or shifted channel shows.
Samples16 pattern(int width, int height)
{
    // Four samples per pixel, sized with size_t so that width × height cannot overflow int.
    Samples16 image{width, height, std::vector<std::uint16_t>(std::size_t(width) * std::size_t(height) * 4)};
    // Multiplying by 7919 and adding 13 makes neighbouring samples differ; the cast wraps modulo
    // 65536.
    for (std::size_t i = 0; i < image.samples.size(); ++i) image.samples[i] = static_cast<std::uint16_t>(i * 7919 + 13);
    return image;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using TiffHandle = std::unique_ptr<TIFF, void (*)(TIFF*)>;

// Reads one tag and records a test failure when the tag is absent, in which case the
// zero-initialised value is returned.
template <typename T>
T field(TIFF* tiff, ttag_t tag)
{
    T value{};
    EXPECT_EQ(TIFFGetField(tiff, tag, &value), 1) << "tag " << tag;
    return value;
}

// Lets the process write at most `bytes` to any file while it lives.
class FileSizeLimit {
public:
    // Lowers only the soft limit and keeps the hard one, remembering the old limit and signal
    // handler for the destructor.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; with the
        // signal ignored, the write call fails with an error instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN); // fail the write instead of the process
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the old limit first and the handler second, so the raised limit is back before
    // SIGXFSZ regains its old effect.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace

TEST(TiffWriter, WritesABaselineRgbFileWithoutAlpha)
{
    struct Case {
        int width, height;
        std::uint32_t rowsPerStrip;
    };
    // Strips hold as many 6-byte pixel rows as fit in 1,000,000 bytes, at least one.
    const Case cases[] = {{2, 2, 83333}, {1000, 170, 166}, {200000, 1, 1}};
    // Expected rows per strip come from 1,000,000 / (width × 6). A 2 px width gives 83333 and a
    // 1000 px width gives 166. A 200000 px width needs 1,200,000 bytes a row, which gives 0,
    // raised to 1.
    TempDir dir;
    for (const Case& c : cases) {
        // Every case writes to the same path, so each write replaces the previous case's file.
        const std::string path = dir.file("out.tif");
        const Samples16 image = pattern(c.width, c.height);
        writeTiff16(path, image);
        // "II*\0" is the little-endian TIFF signature.
        EXPECT_EQ(slurp(path).substr(0, 4), std::string("II*\0", 4));

        // "c": as written, without the reader splitting one large strip into small ones.
        const TiffHandle tiff(TIFFOpen(path.c_str(), "rc"), TIFFClose);
        ASSERT_NE(tiff, nullptr);
        EXPECT_EQ(field<std::uint32_t>(tiff.get(), TIFFTAG_IMAGEWIDTH), std::uint32_t(c.width));
        EXPECT_EQ(field<std::uint32_t>(tiff.get(), TIFFTAG_IMAGELENGTH), std::uint32_t(c.height));
        EXPECT_EQ(field<std::uint16_t>(tiff.get(), TIFFTAG_SAMPLESPERPIXEL), 3);
        EXPECT_EQ(field<std::uint16_t>(tiff.get(), TIFFTAG_BITSPERSAMPLE), 16);
        EXPECT_EQ(field<std::uint16_t>(tiff.get(), TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_RGB);
        EXPECT_EQ(field<std::uint16_t>(tiff.get(), TIFFTAG_COMPRESSION), COMPRESSION_NONE);
        EXPECT_EQ(field<std::uint16_t>(tiff.get(), TIFFTAG_PLANARCONFIG), PLANARCONFIG_CONTIG);
        EXPECT_EQ(field<std::uint32_t>(tiff.get(), TIFFTAG_ROWSPERSTRIP), c.rowsPerStrip);
        std::uint16_t extraCount = 0;
        std::uint16_t* extraTypes = nullptr;
        // A return of 0 means the tag is absent, so no extra (alpha) sample is declared.
        EXPECT_EQ(TIFFGetField(tiff.get(), TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes), 0);
        std::uint32_t profileSize = 0;
        void* profile = nullptr;
        // Likewise, no embedded ICC profile may be present.
        EXPECT_EQ(TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &profileSize, &profile), 0);

        std::vector<std::uint16_t> row(std::size_t(c.width) * 3);
        for (int y = 0; y < c.height; ++y) {
            ASSERT_EQ(TIFFReadScanline(tiff.get(), row.data(), y), 1);
            for (std::size_t x = 0; x < std::size_t(c.width); ++x) {
                for (int k = 0; k < 3; ++k) {
                    // Each row read back holds three samples per pixel while the source holds
                    // four, so only the first three of each source pixel are compared.
                    ASSERT_EQ(row[x * 3 + k], image.samples[(std::size_t(y) * c.width + x) * 4 + k]) << c.width << "x" << c.height << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(TiffWriter, RefusesASampleCountThatDoesNotMatchTheSize)
{
    TempDir dir;
    const std::string path = dir.file("out.tif");
    Samples16 image = pattern(2, 2);
    // Fifteen samples of 2 bytes give 30 of the 32 bytes that a 2 × 2 image at 8 bytes a pixel
    // needs.
    image.samples.pop_back();
    EXPECT_THROW(
        {
            try {
                writeTiff16(path, image);
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "expected 32 bytes, got 30");
                // Rethrown so that EXPECT_THROW still sees an Error after the message is checked.
                throw;
            }
        },
        Error);
    // The size check runs before anything is opened, so no file is created.
    EXPECT_FALSE(fs::exists(path));
}

// A failed write must leave the previous file whole and no temporary beside it.
TEST(TiffWriter, FailedWriteLeavesTheTargetUntouched)
{
    TempDir dir;
    const std::string target = dir.file("kept.tif");
    std::ofstream(target, std::ios::binary) << "the previous export";
    // Each failure compares only the start of the message; in the file size limit case, the text
    // after the path depends on the system.
    const auto expectFailure = [&](const std::string& path, const std::string& messageStart) {
        try {
            writeTiff16(path, pattern(300, 300));
            ADD_FAILURE() << "wrote " << path;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, messageStart.size()), messageStart) << e.what();
        }
    };

    // With no such parent folder, the write fails at open.
    expectFailure(dir.file("missing/out.tif"), "Could not write \"" + dir.file("missing/out.tif") + "\": No such file or directory");
    const std::string folder = dir.file("folder.tif");
    fs::create_directory(folder);
    expectFailure(folder, "Could not write \"" + folder + "\": Is a directory");
    // The failed write must neither remove nor replace the directory.
    EXPECT_TRUE(fs::is_directory(folder));
    {
        // 300 × 300 pixels at 6 bytes each is 540,000 bytes of pixel data, far past 64 KiB, so the
        // write runs into the limit partway through.
        const FileSizeLimit limit(64 * 1024); // the encoder runs out of room mid-image
        expectFailure(target, "Could not write \"" + target + "\": ");
    }
    // Checked after the limit is lifted at the end of the block: the old contents must still be
    // intact.
    EXPECT_EQ(slurp(target), "the previous export");
    // Exactly two entries means none of the three failures left a temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2); // kept.tif, folder.tif
}
