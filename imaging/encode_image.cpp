/*
 * Encodes a Bitmap into an in-memory file through Qt's image writer, and turns a failed write into
 * an Error carrying the writer's explanation.
 */
#include "encode_image.h"

#include "host/qimage_bitmap.h"
#include "model/error.h"

#include <QBuffer>
#include <QImageWriter>

namespace brelo {

QByteArray encodeImage(const Bitmap& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    // The bitmap goes to the writer as a QImage view, and the writer fills bytes through the
    // buffer.
    if (!writer.write(host::imageView(image)))
        throw Error(std::string("Could not encode as ") + format + ": " + writer.errorString().toStdString());
    return bytes;
}

} // namespace brelo
