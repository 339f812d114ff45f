/*
 * Writes 16-bit RGBA samples through libtiff as an uncompressed little-endian RGB TIFF.
 * writeTiff16 validates the sample count and picks the rows per strip. Then, inside
 * writeFileAtomically, it opens a TiffOutput on the temporary path, sets the header tags and
 * writes the strips. TiffOutput keeps libtiff's first error text for this file and turns any
 * failed step into an Error naming the target path. Its destructor closes the handle whether the
 * steps finish or throw.
 */
#include "tiff_writer.h"

#include "file_io.h"
#include "model/error.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace brelo::host {

namespace {

// Target size of one uncompressed strip; the rows per strip are derived from it.
constexpr std::size_t kStripBytes = 1000000;
constexpr int kSamplesPerPixel = 3;
constexpr std::size_t kBytesPerPixel = kSamplesPerPixel * sizeof(std::uint16_t);

// libtiff reports through handlers; a per-file handler (not the process-wide one)
// keeps concurrent writers apart and keeps the text off stderr. The first error is
// the cause; later ones are consequences.
int keepFirstError(TIFF*, void* userData, const char* module, const char* format, va_list args)
{
    // userData is the TiffOutput's error_ string, registered when the file is opened.
    auto& message = *static_cast<std::string*>(userData);
    if (!message.empty()) return 1;
    char text[512];
    // vsnprintf cuts off messages longer than 511 characters.
    std::vsnprintf(text, sizeof text, format, args);
    // A module name, when libtiff gives one, is prefixed as "module: text".
    message = module != nullptr ? std::string(module) + ": " + text : std::string(text);
    return 1;
}

// Warnings concern readers of odd files; nothing written here is worth one.
int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Owns one libtiff handle opened for writing on the temporary path, with the error handler bound
// to its own error_ member; its error messages name the target path instead.
class TiffOutput {
public:
    TiffOutput(const std::string& tempPath, const std::string& targetPath) : target_(targetPath)
    {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(options, keepFirstError, &error_);
        TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreWarning, nullptr);
        // Mode "w" creates or truncates the file, and "l" selects little-endian byte order.
        tiff_ = TIFFOpenExt(tempPath.c_str(), "wl", options);
        TIFFOpenOptionsFree(options);
        // On failure the constructor throws with tiff_ still null, and the message carries
        // whatever libtiff reported through the handler.
        check(tiff_ != nullptr);
    }
    ~TiffOutput()
    {
        if (tiff_ != nullptr) TIFFClose(tiff_);
    }
    TiffOutput(const TiffOutput&) = delete;
    TiffOutput& operator=(const TiffOutput&) = delete;

    TIFF* get() const { return tiff_; }

    void check(bool ok) const
    {
        // Falls back to a generic reason when libtiff reported nothing.
        if (!ok) throw Error("Could not write \"" + target_ + "\": " + (error_.empty() ? "TIFF encoder failed" : error_));
    }

private:
    std::string target_;
    std::string error_;
    TIFF* tiff_ = nullptr;
};

// Sets the tags for an uncompressed, contiguous 16-bit RGB image. The && chain stops at the first
// refused tag, sets no further tags, and check reports the refusal.
void writeHeader(const TiffOutput& out, const Samples16& image, std::uint32_t rowsPerStrip)
{
    TIFF* tiff = out.get();
    out.check(TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width))
              && TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height))
              && TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, kSamplesPerPixel)
              && TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16)
              && TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB)
              && TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG)
              && TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE)
              && TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip));
}

// Strips of RGB rows; the alpha samples are dropped on the way.
void writeStrips(const TiffOutput& out, const Samples16& image, std::uint32_t rowsPerStrip)
{
    const std::size_t width = static_cast<std::size_t>(image.width);
    // Sized for a full strip, or for the whole image when it has fewer rows, and reused for every
    // strip.
    std::vector<std::uint16_t> strip(width * std::min<std::uint32_t>(rowsPerStrip, image.height) * kSamplesPerPixel);
    // index counts strips from 0, as TIFFWriteEncodedStrip expects.
    for (std::uint32_t firstRow = 0, index = 0; firstRow < static_cast<std::uint32_t>(image.height); firstRow += rowsPerStrip, ++index) {
        // The last strip takes the rows that are left: 170 rows at 166 per strip give strips of
        // 166 and 4 rows.
        const std::uint32_t rows = std::min(rowsPerStrip, static_cast<std::uint32_t>(image.height) - firstRow);
        // Source rows hold four samples per pixel, so this strip's data starts at sample firstRow
        // × width × 4.
        const std::uint16_t* in = image.samples.data() + firstRow * width * 4;
        // Copies R, G and B of each pixel and skips alpha, packing three samples per pixel.
        for (std::size_t p = 0; p < rows * width; ++p) std::copy_n(in + p * 4, 3, &strip[p * 3]);
        // The byte count covers only this strip's rows, so the shorter last strip writes no stale
        // tail of the buffer; a negative return means failure.
        out.check(TIFFWriteEncodedStrip(out.get(), index, strip.data(), static_cast<tmsize_t>(rows * width * kBytesPerPixel)) >= 0);
    }
    // Flushing now turns a late write failure into an Error; TIFFClose in the destructor returns
    // nothing to check.
    out.check(TIFFFlush(out.get()) == 1);
}

} // namespace

void writeTiff16(const std::string& path, const Samples16& rgba)
{
    if (rgba.width < 0) throw Error("bad width");
    if (rgba.height < 0) throw Error("bad height");
    // RGBA at 2 bytes a sample is 8 bytes a pixel, and 64-bit arithmetic keeps the product from
    // overflowing; 2 × 2 pixels need 32 bytes.
    const std::uint64_t required = std::uint64_t(rgba.width) * std::uint64_t(rgba.height) * 8;
    const std::uint64_t actual = std::uint64_t(rgba.samples.size()) * 2;
    if (required != actual) throw Error("expected " + std::to_string(required) + " bytes, got " + std::to_string(actual));

    // Whole rows per 1,000,000-byte strip, at least one; the inner max keeps a zero width from
    // dividing by zero. For example, width 1000 gives 6000 bytes a row and 166 rows.
    const auto rowsPerStrip = static_cast<std::uint32_t>(std::max<std::size_t>(1, kStripBytes / std::max<std::size_t>(1, std::size_t(rgba.width) * kBytesPerPixel)));
    writeFileAtomically(path, [&](const std::string& tempPath) {
        // Destroyed when the lambda returns or throws, which closes the TIFF handle.
        const TiffOutput out(tempPath, path);
        writeHeader(out, rgba, rowsPerStrip);
        writeStrips(out, rgba, rowsPerStrip);
    });
}

} // namespace brelo::host
