/*
 * Tests the file layer. writeFile must replace content without leaving temporaries, and
 * writeFileAtomically must leave the old file when its writer throws. Errors must carry the path
 * and the system's reason. decodeImageFile must choose a decoder by extension and not apply EXIF
 * orientation. FileServices must deliver results and errors through whenDone on the context
 * object's thread, with an event loop running until both callbacks have fired.
 */
#include "host/file_io.h"
#include "host/file_services.h"
#include "host/image_decoder.h"
#include "host/when_done.h"
#include "event_loop.h"
#include "temp_dir.h"

#include "model/error.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <filesystem>
#include <fstream>

using namespace brelo;
namespace fs = std::filesystem;

namespace {

using host::testing::app;

using host::testing::TempDir;

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads every byte, NULs included. An unopenable file gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileIo, WriteReplacesAndReadReturnsTheBytes)
{
    TempDir dir;
    const std::string path = dir.file("a.bin");
    host::writeFile(path, QByteArray("first"));
    // The explicit length 8 keeps the embedded NUL and the byte after it.
    host::writeFile(path, QByteArray("second\0x", 8));
    EXPECT_EQ(host::readFile(path), QByteArray("second\0x", 8));
    // Only the target file remains, so the replacement left no temporary beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator()), 1)
        << "no temporary file left behind";
}

TEST(FileIo, AFailedWriteLeavesTheOldFileWhole)
{
    TempDir dir;
    const std::string path = dir.file("keep.txt");
    host::writeFile(path, QByteArray("precious"));
    // The writer throws before producing anything, so the old bytes must survive and the folder
    // must hold one entry.
    EXPECT_THROW(host::writeFileAtomically(path, [](const std::string&) { throw Error("disk full"); }), Error);
    EXPECT_EQ(slurp(path), "precious");
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator()), 1);
}

TEST(FileIo, ErrorsNameThePathAndTheSystemsReason)
{
    TempDir dir;
    const struct {
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {[&] { host::readFile(dir.file("missing")); }, "Could not read \"" + dir.file("missing") + "\": No such file or directory"},
        {[&] { host::readFile(dir.file("")); }, "Is a directory"},
        {[&] { host::writeFile(dir.file("no/folder/x"), "x"); }, "No such file or directory"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The failed write created none of the missing folders.
    EXPECT_FALSE(fs::exists(dir.file("no")));
}

TEST(ImageDecoder, DecodesByExtensionOnly)
{
    TempDir dir;
    QImage image(3, 2, QImage::Format_RGBA8888);
    image.fill(QColor(10, 20, 30, 255));
    image.setPixelColor(2, 1, QColor(200, 100, 50, 255));
    const std::string tiff = dir.file("x.tif");
    ASSERT_TRUE(image.save(QString::fromStdString(tiff), "tiff"));

    const Bitmap b = host::decodeImageFile(tiff);
    ASSERT_EQ(b.width, 3);
    ASSERT_EQ(b.height, 2);
    EXPECT_EQ(b.pixel(0, 0)[2], 30);
    EXPECT_EQ(b.pixel(2, 1)[0], 200);

    const std::string bare = dir.file("x");
    fs::copy_file(tiff, bare);
    // The same TIFF bytes without an extension are refused, as is text behind a .png name.
    EXPECT_THROW(host::decodeImageFile(bare), Error);
    const std::string text = dir.file("notes.png");
    std::ofstream(text) << "hello";
    EXPECT_THROW(host::decodeImageFile(text), Error);
}

TEST(ImageDecoder, OrientationIsNotApplied)
{
    // Needs the shared test media: an EXIF orientation 6 file stored 308 × 231.
    const Bitmap b = host::decodeImageFile(BRELO_MEDIA_DIR "/orientation/waterfall-orientation-6.jpg");
    EXPECT_EQ(b.width, 308);
    EXPECT_EQ(b.height, 231);
}

TEST(FileServices, DeliverResultsAndErrorsOnTheCallersThread)
{
    app();
    TempDir dir;
    host::FileServices services;
    QObject context;
    QEventLoop loop;
    std::string message;
    QByteArray bytes;
    int done = 0;
    // Quits the loop only once both requests have called back, on either path.
    const auto finish = [&] {
        if (++done == 2) loop.quit();
    };
    const std::string path = dir.file("f.txt");
    host::writeFile(path, "content");
    host::whenDone(services.readFile(path), &context, [&](QByteArray b) { bytes = b, finish(); },
                   [&](std::string) { finish(); });
    host::whenDone(services.decodeImage(dir.file("missing.png")), &context, [&](Bitmap) { finish(); },
                   [&](std::string m) {
                       EXPECT_EQ(QThread::currentThread(), context.thread());
                       message = m;
                       finish();
                   });
    // Caps the wait at ten seconds in case a callback never arrives.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(bytes, "content");
    EXPECT_NE(message.find("missing.png"), std::string::npos) << message;
}

} // namespace
