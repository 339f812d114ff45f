#pragma once

#include "file_kinds.h"

#include "host/raw_develop.h"
#include "model/bitmap.h"
#include "render/renderer.h"

#include <QByteArray>

#include <variant>

namespace brelo {

inline constexpr int kPreviewLongEdge = 2200;
inline constexpr int kThumbSourceLongEdge = 280;
inline constexpr int kThumbnailLongEdge = 160;

// Everything a session is made of. The textures belong to the caller (dispose them
// with the renderer when the session closes).
struct PhotoSources {
    int width = 0; // the photo's full upright size
    int height = 0;
    QByteArray bytes;          // the file, kept to decode larger sources again (empty for raw)
    SourceTexture preview;     // long edge ≤ 2200
    SharedBitmap original;     // the unedited preview as shown
    SourceTexture thumbSource; // long edge ≤ 280
    int thumbWidth = 0;
    int thumbHeight = 0;
    SharedBitmap thumbnail; // long edge ≤ 160, for the filmstrip
    bool raw = false;
};

// The worker half of opening a standard photo: read, decode (at reduced scale where
// the codec can) and reduce. Blocking; any thread. Throws Error.
struct DecodedPhoto {
    QByteArray bytes;
    int width = 0;
    int height = 0;
    Bitmap preview, thumbSource, thumbnail;
};
DecodedPhoto decodeStandardPhoto(const FileRef& file);

// The interface-thread halves: upload and, for raw files, render the default
// development as the original and the thumbnail.
PhotoSources makeStandardSources(Renderer& renderer, DecodedPhoto photo);
PhotoSources makeRawSources(Renderer& renderer, const host::RawDecodeResult& developed);

// Both halves at once, for tools without an event loop (the batch tool, benchmarks).
PhotoSources openPhoto(Renderer& renderer, const FileRef& file);

// A larger source of an open photo (detail, export): long edge at most `limit`.
// decodeSource is the blocking worker half; uploadSource the interface-thread half.
using SourceImage = std::variant<Bitmap, host::RawImage>;
SourceImage decodeSource(const FileRef& file, const QByteArray& bytes, bool raw, int width, int height, int limit);
SourceTexture uploadSource(Renderer& renderer, const SourceImage& image);

} // namespace brelo
