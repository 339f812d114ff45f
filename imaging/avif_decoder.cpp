/*
 * Decodes AVIF bytes with libavif into an RGBA8 Bitmap. The decoder reads the file into a YUV
 * avifImage, and avifImageYUVToRGB then converts it directly into the bitmap's pixel buffer. Both
 * libavif objects are held by unique_ptrs with custom deleters, so they are destroyed on every
 * exit, including thrown errors.
 */
#include "avif_decoder.h"

#include "model/error.h"

#include <avif/avif.h>

#include <cstring>
#include <memory>

namespace brelo {

namespace {

struct DecoderDeleter {
    void operator()(avifDecoder* d) const { avifDecoderDestroy(d); }
};
struct ImageDeleter {
    void operator()(avifImage* i) const { avifImageDestroy(i); }
};

// Turns any libavif result other than OK into an Error carrying libavif's own description.
void check(avifResult result)
{
    if (result != AVIF_RESULT_OK) throw Error(std::string("AVIF: ") + avifResultToString(result));
}

} // namespace

Bitmap decodeAvif(const QByteArray& bytes)
{
    const std::unique_ptr<avifDecoder, DecoderDeleter> decoder(avifDecoderCreate());
    const std::unique_ptr<avifImage, ImageDeleter> image(avifImageCreateEmpty());
    if (!decoder || !image) throw Error("AVIF: out of memory");
    // Caps libavif's worker threads for this decode.
    decoder->maxThreads = 2;
    // Files from phones often miss boxes the strict reading demands but decode fine.
    decoder->strictFlags = AVIF_STRICT_DISABLED;
    check(avifDecoderReadMemory(decoder.get(), image.get(), reinterpret_cast<const uint8_t*>(bytes.constData()),
                                static_cast<size_t>(bytes.size())));

    // Allocated at the decoded size before conversion, so that rgb.pixels can point into it.
    Bitmap bitmap(static_cast<int>(image->width), static_cast<int>(image->height));
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image.get());
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    // Eight-bit RGBA at 4 bytes a pixel matches the bitmap's layout and the row stride set next.
    rgb.depth = 8;
    rgb.pixels = bitmap.pixels.data();
    rgb.rowBytes = static_cast<uint32_t>(bitmap.width) * 4;
    check(avifImageYUVToRGB(image.get(), &rgb));
    return bitmap;
}

} // namespace brelo
