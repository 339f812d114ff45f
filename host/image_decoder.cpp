/*
 * Decodes an image through QImageReader with the format fixed by the lower-cased extension, so
 * content is never sniffed and a file whose name and content disagree fails. The decoded QImage is
 * then copied to straight RGBA8 by toBitmap.
 */
#include "image_decoder.h"

#include "qimage_bitmap.h"

#include "model/error.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <filesystem>

namespace brelo::host {

namespace {

// In megabytes, for QImageReader::setAllocationLimit. An image whose decoded size would exceed it
// fails to read with an error instead of being allocated.
constexpr int kDecodedLimitMiB = 512;

// Extension → Qt image format; the host decodes exactly these.
std::string formatForExtension(std::string ext)
{
    // The unsigned char parameter keeps std::tolower defined for bytes above 127; "JPG" and "Jpeg"
    // both map to "jpeg".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "jpg" || ext == "jpeg") return "jpeg";
    if (ext == "tif" || ext == "tiff") return "tiff";
    if (ext == "png" || ext == "gif" || ext == "webp" || ext == "bmp" || ext == "ico") return ext;
    return {};
}

} // namespace

Bitmap decodeImageFile(const std::string& path)
{
    const std::string ext = std::filesystem::path(path).extension().string();
    // extension() keeps the dot, hence substr(1); a name without an extension gives an empty
    // format.
    const std::string format = ext.empty() ? std::string() : formatForExtension(ext.substr(1));
    if (format.empty())
        throw Error("Could not decode \"" + path + "\": the image format could not be determined from its extension");

    QImageReader reader(QString::fromStdString(path), QByteArray::fromStdString(format));
    reader.setDecideFormatFromContent(false);
    // Off, so the pixels keep the stored orientation.
    reader.setAutoTransform(false);
    reader.setAllocationLimit(kDecodedLimitMiB);
    QImage image = reader.read();
    if (image.isNull()) throw Error("Could not decode \"" + path + "\": " + reader.errorString().toStdString());

    return toBitmap(std::move(image));
}

} // namespace brelo::host
