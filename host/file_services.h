#pragma once

#include "raw_develop.h"

#include "model/bitmap.h"

#include <QByteArray>
#include <QFuture>
#include <QThreadPool>

#include <string>
#include <vector>

namespace brelo::host {

// The host's file services for the interface: each call runs on the host's own pool
// of blocking workers and returns a future. Chain `.then(context, …)` and
// `.onFailed(context, …)` with a QObject of the calling thread to get the result (or
// the Error) back on that thread. Calls share no state; any number may run at once.
class FileServices {
public:
    FileServices();
    ~FileServices(); // waits for running calls

    QFuture<QByteArray> readFile(std::string path);
    QFuture<void> writeFile(std::string path, QByteArray bytes);
    QFuture<Bitmap> decodeImage(std::string path);
    QFuture<RawDecodeResult> rawDecode(std::string path, std::vector<std::uint32_t> sizes);
    QFuture<void> writeTiff16(std::string path, Samples16 rgba);

private:
    QThreadPool pool_;
};

} // namespace brelo::host
