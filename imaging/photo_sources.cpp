/*
 * Opens photos in two halves: a blocking decode that any thread may run, and an upload on the
 * renderer's thread. This covers both standard files and raw developments. A second pair of
 * functions decodes and uploads a larger source of an open photo, bounded by a long-edge limit.
 * Standard photos keep their file bytes for decoding again later; raw photos are decoded again
 * from their path.
 */
#include "photo_sources.h"

#include "decode_image.h"

#include "host/file_io.h"

#include <algorithm>
#include <cmath>

namespace brelo {

namespace {

RenderOptions wholeImage(int width, int height)
{
    RenderOptions options;
    options.refWidth = options.outWidth = width;
    options.refHeight = options.outHeight = height;
    return options;
}

} // namespace

DecodedPhoto decodeStandardPhoto(const FileRef& file)
{
    DecodedPhoto photo;
    photo.bytes = host::readFile(file.path);
    // Decoded at no more than 2200 on the long edge, while fullWidth and fullHeight still carry
    // the photo's real size.
    DecodedImage decoded = decodeImage(file, photo.bytes, kPreviewLongEdge);
    photo.width = decoded.fullWidth;
    photo.height = decoded.fullHeight;
    photo.preview = std::move(decoded.bitmap);
    // Both smaller bitmaps are reduced from the preview, not from the file.
    photo.thumbSource = downscale(photo.preview, kThumbSourceLongEdge);
    photo.thumbnail = downscale(photo.preview, kThumbnailLongEdge);
    return photo;
}

PhotoSources makeStandardSources(Renderer& renderer, DecodedPhoto photo)
{
    PhotoSources s;
    s.width = photo.width;
    s.height = photo.height;
    s.bytes = std::move(photo.bytes);
    s.preview = renderer.upload(photo.preview);
    s.thumbSource = renderer.upload(photo.thumbSource);
    s.thumbWidth = photo.thumbSource.width;
    s.thumbHeight = photo.thumbSource.height;
    // The preview is moved only after it has been uploaded; moving it first would leave nothing
    // for the upload to read.
    s.original = share(std::move(photo.preview));
    s.thumbnail = share(std::move(photo.thumbnail));
    return s;
}

PhotoSources makeRawSources(Renderer& renderer, const host::RawDecodeResult& developed)
{
    // at() throws std::out_of_range when fewer than two images come back. Index 0 is the preview
    // and index 1 the thumbnail source, in the order of the sizes openPhoto requests.
    const host::RawImage& preview = developed.images.at(0);
    const host::RawImage& thumb = developed.images.at(1);
    PhotoSources s;
    s.raw = true;
    s.width = developed.fullWidth;
    s.height = developed.fullHeight;
    s.preview = renderer.uploadHalfRGB(preview.rgbHalf.data(), preview.width, preview.height);
    s.thumbSource = renderer.uploadHalfRGB(thumb.rgbHalf.data(), thumb.width, thumb.height);
    s.thumbWidth = thumb.width;
    s.thumbHeight = thumb.height;
    // A raw photo's unedited original is its default development.
    const EditState unedited;
    s.original = share(renderer.renderBitmap(s.preview, unedited, wholeImage(preview.width, preview.height)));
    RenderOptions small = wholeImage(thumb.width, thumb.height);
    // The scale never exceeds 1: a 280 × 187 thumbnail source gives 160 / 280 ≈ 0.571, so the
    // output is 160 × 107.
    const double scale = std::min(1.0, static_cast<double>(kThumbnailLongEdge) / std::max(thumb.width, thumb.height));
    small.outWidth = std::max(1, static_cast<int>(std::floor(thumb.width * scale + 0.5)));
    small.outHeight = std::max(1, static_cast<int>(std::floor(thumb.height * scale + 0.5)));
    s.thumbnail = share(renderer.renderBitmap(s.thumbSource, unedited, small));
    return s;
}

PhotoSources openPhoto(Renderer& renderer, const FileRef& file)
{
    if (isRawFile(file.path))
        return makeRawSources(renderer, host::rawDecode(file.path, {kPreviewLongEdge, kThumbSourceLongEdge}));
    return makeStandardSources(renderer, decodeStandardPhoto(file));
}

SourceImage decodeSource(const FileRef& file, const QByteArray& bytes, bool raw, int width, int height, int limit)
{
    if (raw) {
        // Asks for `limit` only when the long edge exceeds it, and 0 otherwise; a 6000 × 4000 raw
        // with a limit of 4096 requests 4096.
        const auto size = static_cast<std::uint32_t>(std::max(width, height) > limit ? limit : 0);
        // Moving the element out of the temporary result avoids copying its pixel data.
        return std::move(host::rawDecode(file.path, {size}).images.at(0));
    }
    return decodeImage(file, bytes, limit).bitmap;
}

SourceTexture uploadSource(Renderer& renderer, const SourceImage& image)
{
    // An 8-bit bitmap goes through upload; a raw image goes through uploadHalfRGB.
    if (const auto* bitmap = std::get_if<Bitmap>(&image)) return renderer.upload(*bitmap);
    const auto& raw = std::get<host::RawImage>(image);
    return renderer.uploadHalfRGB(raw.rgbHalf.data(), raw.width, raw.height);
}

} // namespace brelo
