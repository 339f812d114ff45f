/*
 * Develops the shared camera raw file with rawDecode and checks several things. It checks the
 * header size, the size of each requested image, the range of the half-float samples and the
 * agreement of the means across sizes. It compares the upright walk from raw_orientation with the
 * decoder's own rotation for forced flip codes. It also checks the error wording for missing,
 * directory, text, empty and truncated inputs.
 */
#include "host/half_float.h"
#include "host/raw_develop.h"
#include "host/raw_orientation.h"
#include "temp_dir.h"

#include "model/error.h"

#include <gtest/gtest.h>
#include <libraw.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace brelo;
using namespace brelo::host;
using brelo::host::testing::TempDir;

namespace {

// The real camera file (Canon EOS 30D, landscape) that several tests develop.
const std::string kCr2 = std::string(BRELO_MEDIA_DIR) + "/radio-tower-forest-8mp.cr2";

// Sums in double over every channel sample of every pixel.
double mean(const RawImage& image)
{
    double sum = 0;
    for (const std::uint16_t h : image.rgbHalf) sum += floatFromHalf(h);
    return sum / static_cast<double>(image.rgbHalf.size());
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

// Needs the CR2. One develop serves every requested size.
TEST(RawDecode, DevelopsTheCameraFileAtEveryRequestedSize)
{
    // Long edges 0 and 5000 both keep the full 3522 × 2348 size, and 1 gives one pixel.
    const RawDecodeResult result = rawDecode(kCr2, {0, 2200, 280, 1, 5000});
    EXPECT_EQ(result.fullWidth, 3522);
    EXPECT_EQ(result.fullHeight, 2348);
    struct Size {
        int width, height;
    };
    const Size expected[] = {{3522, 2348}, {2200, 1467}, {280, 187}, {1, 1}, {3522, 2348}};
    ASSERT_EQ(result.images.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const RawImage& image = result.images[i];
        EXPECT_EQ(image.width, expected[i].width) << "record " << i;
        EXPECT_EQ(image.height, expected[i].height) << "record " << i;
        EXPECT_EQ(image.rgbHalf.size(), std::size_t(image.width) * std::size_t(image.height) * 3) << "record " << i;
    }
    const RawImage& full = result.images[0];
    // 5000 is beyond the long side, so its samples must equal the full frame's.
    EXPECT_EQ(result.images[4].rgbHalf, full.rgbHalf);
    for (const std::uint16_t h : full.rgbHalf) {
        const float v = floatFromHalf(h);
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v; // clipped at white, negatives made black
    }
    // A daylight forest scene: neither black nor blown, and the thumbnail and the
    // single pixel agree with the full frame.
    const double fullMean = mean(full);
    EXPECT_GT(fullMean, 0.05);
    EXPECT_LT(fullMean, 0.6);
    // The 280-wide thumbnail's mean stays within 1e-3 of the full frame's.
    EXPECT_NEAR(mean(result.images[2]), fullMean, 1e-3);
    for (int c = 0; c < 3; ++c) {
        double channel = 0;
        for (std::size_t i = c; i < full.rgbHalf.size(); i += 3) channel += floatFromHalf(full.rgbHalf[i]);
        // The single pixel carries each channel's mean over the whole frame.
        EXPECT_NEAR(floatFromHalf(result.images[3].rgbHalf[c]), channel / (full.rgbHalf.size() / 3), 1e-3) << "channel " << c;
    }
}

// Needs the CR2.
TEST(RawDecode, NoSizesGivesTheHeaderOnly)
{
    const RawDecodeResult result = rawDecode(kCr2, {});
    EXPECT_EQ(result.fullWidth, 3522);
    EXPECT_EQ(result.fullHeight, 2348);
    EXPECT_TRUE(result.images.empty());
}

// Needs the CR2. The decoder can rotate its own output for a forced flip code; the
// upright walk must pick exactly the pixels it picks, for the codes raw files carry.
TEST(RawDecode, UprightWalkAgreesWithTheDecodersOwnRotation)
{
    // Flip codes 3, 5 and 6: a half turn and the two transposing codes.
    for (const int flip : {3, 5, 6}) {
        const auto raw = std::make_unique<LibRaw>();
        // user_flip forces the rotation the decoder applies to its memory image, and output_bps 16
        // makes those samples 16-bit.
        raw->imgdata.params.user_flip = flip;
        raw->imgdata.params.output_bps = 16;
        ASSERT_EQ(raw->open_file(kCr2.c_str()), LIBRAW_SUCCESS);
        ASSERT_EQ(raw->unpack(), LIBRAW_SUCCESS);
        ASSERT_EQ(raw->dcraw_process(), LIBRAW_SUCCESS);
        const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
        // The walk is built from the unrotated sizes and the flip the decoder reports.
        const OrientedWalk walk = orientedWalk(exifOrientationFromFlip(sizes.flip), sizes.width, sizes.height);
        int error = 0;
        const std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> rotated(raw->dcraw_make_mem_image(&error), LibRaw::dcraw_clear_mem);
        ASSERT_NE(rotated, nullptr);
        ASSERT_EQ(rotated->width, walk.width) << "flip " << flip;
        ASSERT_EQ(rotated->height, walk.height) << "flip " << flip;
        const auto* samples = reinterpret_cast<const std::uint16_t*>(rotated->data);
        const auto* curve = raw->imgdata.color.curve;
        long mismatches = 0;
        for (int r = 0; r < walk.height; ++r) {
            for (int c = 0; c < walk.width; ++c) {
                // Source pixels are read through the walk from the unrotated buffer.
                const auto& source = raw->imgdata.image[walk.start + c * walk.colStep + r * walk.rowStep];
                const std::uint16_t* target = samples + (std::size_t(r) * walk.width + c) * 3;
                // The memory image holds curve-mapped values, so each source sample is passed
                // through the same curve before comparing.
                for (int k = 0; k < 3; ++k) mismatches += target[k] != curve[source[k]];
            }
        }
        EXPECT_EQ(mismatches, 0) << "flip " << flip;
    }
}

TEST(RawDecode, BadInputsFailWithAClearError)
{
    TempDir dir;
    const std::string missing = dir.file("missing.cr2");
    const std::string text = dir.file("notes.cr2");
    writeBytes(text, "These are not the pixels you are looking for.\n");
    const std::string empty = dir.file("empty.cr2");
    writeBytes(empty, "");
    const std::string truncated = dir.file("truncated.cr2");
    {
        std::ifstream in(kCr2, std::ios::binary); // needs the CR2
        // Takes the first half of the CR2's bytes.
        std::string head(std::filesystem::file_size(kCr2) / 2, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        writeBytes(truncated, head);
    }
    // The system's or the decoder's own words follow the path.
    struct Case {
        std::string path;
        std::string start;
    };
    const Case cases[] = {
        {missing, "Could not read \"" + missing + "\": "},
        {dir.path().string(), "Could not read \"" + dir.path().string() + "\": "},
        {text, "Could not decode \"" + text + "\": "},
        {empty, "Could not decode \"" + empty + "\": "},
        {truncated, "Could not decode \"" + truncated + "\": "},
    };
    for (const Case& c : cases) {
        try {
            rawDecode(c.path, {280});
            ADD_FAILURE() << "decoded " << c.path;
        } catch (const Error& e) {
            const std::string message = e.what();
            // The message must start with the expected prefix and carry a reason after it.
            EXPECT_EQ(message.substr(0, c.start.size()), c.start) << message;
            EXPECT_GT(message.size(), c.start.size()) << "no reason given";
        }
    }
}
