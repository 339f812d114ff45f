/*
 * Wraps the blocking file, image, raw and TIFF routines so each call runs on this object's own
 * thread pool and returns a QFuture at once. Each lambda takes its arguments by move, so the
 * worker owns them and the caller's values need not outlive the call.
 */
#include "file_services.h"

#include "file_io.h"
#include "image_decoder.h"
#include "tiff_writer.h"

#include <QtConcurrent/QtConcurrentRun>

namespace brelo::host {

FileServices::FileServices() { pool_.setObjectName("brelo-host-files"); }

// Waits so that no queued or running lambda outlives the pool that runs it.
FileServices::~FileServices() { pool_.waitForDone(); }

QFuture<QByteArray> FileServices::readFile(std::string path)
{
    // `path` is moved into the lambda, so the worker reads its own string after this call has
    // returned.
    return QtConcurrent::run(&pool_, [path = std::move(path)] { return host::readFile(path); });
}

QFuture<void> FileServices::writeFile(std::string path, QByteArray bytes)
{
    return QtConcurrent::run(&pool_, [path = std::move(path), bytes = std::move(bytes)] { host::writeFile(path, bytes); });
}

QFuture<Bitmap> FileServices::decodeImage(std::string path)
{
    return QtConcurrent::run(&pool_, [path = std::move(path)] { return decodeImageFile(path); });
}

QFuture<RawDecodeResult> FileServices::rawDecode(std::string path, std::vector<std::uint32_t> sizes)
{
    return QtConcurrent::run(&pool_, [path = std::move(path), sizes = std::move(sizes)] {
        return host::rawDecode(path, sizes);
    });
}

QFuture<void> FileServices::writeTiff16(std::string path, Samples16 rgba)
{
    return QtConcurrent::run(&pool_, [path = std::move(path), rgba = std::move(rgba)] {
        host::writeTiff16(path, rgba);
    });
}

} // namespace brelo::host
