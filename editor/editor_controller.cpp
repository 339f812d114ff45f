/*
 * Sets up the editor controller, merges render requests into one per display frame, and turns
 * toasts and errors into interface text. Without a frame clock or dialogs, the constructor uses a
 * 16 ms timer and dialogs that always cancel. If the renderer cannot be created, the failure
 * becomes the error text instead of an exception. Each visible change ends in emitChanged, which
 * raises `version` before signalling.
 */
#include "editor_controller.h"

#include "timings.h"
#include "ui_texts.h"

#include "imaging/preview_render.h"

#include <QPointer>

#include <iostream>

namespace brelo {

namespace {

// Without a window, "the next display frame" is the next 60 Hz tick.
class TimerFrameClock : public FrameClock {
public:
    // Timers started here use `context_` as their context, so if the clock is destroyed first, Qt
    // drops the pending callback instead of calling it.
    void requestFrame(std::function<void()> onFrame) override { QTimer::singleShot(16, &context_, std::move(onFrame)); }

private:
    QObject context_;
};

// Without a window there is nobody to ask: every dialog is cancelled.
class NoDialogs : public Dialogs {
public:
    void chooseOpenFiles(const std::string&, std::function<void(std::vector<FileRef>)> done) override { done({}); }
    void chooseFile(const std::vector<std::string>&, const std::string&,
                    std::function<void(std::optional<FileRef>)> done) override
    {
        done(std::nullopt);
    }
    void chooseSavePath(const std::string&, const std::string&, const std::string&,
                        std::function<void(std::optional<std::string>)> done) override
    {
        done(std::nullopt);
    }
    void chooseFolder(const std::string&, std::function<void(std::optional<std::string>)> done) override
    {
        done(std::nullopt);
    }
};

} // namespace

EditorController::EditorController(std::shared_ptr<FrameClock> frameClock, std::shared_ptr<Dialogs> dialogs,
                                   QObject* parent)
    : QObject(parent),
      frameClock_(frameClock ? std::move(frameClock) : std::make_shared<TimerFrameClock>()),
      dialogs_(dialogs ? std::move(dialogs) : std::make_shared<NoDialogs>()),
      state_(share(EditState{}))
{
    // On failure `renderer_` stays null and the controller still runs; renderNow then skips
    // rendering and the destructor skips disposing sessions.
    try {
        renderer_ = std::make_unique<Renderer>();
    } catch (const std::exception& e) {
        error_ = e.what();
    }
    // Users feel these intervals; coarse timers may fire 5 % late.
    for (QTimer* timer : {&commitTimer_, &toastTimer_, &bannerTimer_}) timer->setTimerType(Qt::PreciseTimer);
    commitTimer_.setSingleShot(true);
    commitTimer_.setInterval(kCommitIntervalMs);
    connect(&commitTimer_, &QTimer::timeout, this, &EditorController::commitHistory);
    toastTimer_.setSingleShot(true);
    toastTimer_.setInterval(kToastMs);
    // Runs once per kToastMs, counted from the last showToast call.
    connect(&toastTimer_, &QTimer::timeout, this, [this] {
        toast_.reset();
        emitChanged();
    });
    bannerTimer_.setSingleShot(true);
    bannerTimer_.setInterval(kBannerMs);
    connect(&bannerTimer_, &QTimer::timeout, this, &EditorController::dismissBanner);
}

EditorController::~EditorController()
{
    // Waits for queued and running worker jobs to finish, so none is still running while sessions
    // are torn down.
    workers_.waitForDone();
    if (renderer_) {
        for (auto& s : sessions_) disposeSession(*s);
    }
}

void EditorController::emitChanged()
{
    ++version_;
    emit changed();
}

// ---- rendering and messages

void EditorController::scheduleRender()
{
    // Repeated calls before the frame arrives are merged into one render.
    if (renderQueued_) return;
    renderQueued_ = true;
    // The frame may arrive after the controller is gone; the QPointer then reads null and the
    // callback does nothing.
    frameClock_->requestFrame([self = QPointer<EditorController>(this)] {
        if (!self) return;
        // The flag is cleared before rendering, so a request made during the render queues a new
        // frame.
        self->renderQueued_ = false;
        self->renderNow(false);
    });
}

void EditorController::renderNow(bool develop)
{
    PhotoSession* session = activeSession();
    if (session && renderer_) {
        try {
            CropTransform shownCrop = state_->crop;
            // While cropping, the preview is rendered with a crop covering the whole frame (0,0 to
            // 1×1). The stored crop in `state_` is left unchanged.
            if (isCropping_) shownCrop.x = 0, shownCrop.y = 0, shownCrop.width = 1, shownCrop.height = 1;
            PreviewRender shown = renderPreview(*renderer_, session->preview, session->original, *state_, shownCrop);
            previewImage_ = std::move(shown.preview);
            originalImage_ = std::move(shown.original);
            histogram_ = std::move(shown.histogram);
            // A develop render records the session and raises `developToken_` only when it
            // succeeds.
            if (develop) {
                developID_ = session->id;
                ++developToken_;
            }
        } catch (const std::exception& e) {
            // On failure the previous preview, original and histogram stay in place, and the
            // change is still signalled.
            std::cerr << "Preview render failed: " << e.what() << "\n";
        }
    }
    // These two run even without a session or renderer.
    scheduleDetail();
    emitChanged();
}

void EditorController::clearDevelopID()
{
    developID_.reset();
    emitChanged();
}

void EditorController::showToast(const std::string& text)
{
    toast_ = text;
    // Restarting the timer gives each new toast the full kToastMs.
    toastTimer_.start();
    emitChanged();
}

QString EditorController::toastText() const { return QString::fromStdString(toast_.value_or("")); }

QString EditorController::errorText() const { return QString::fromStdString(error_.value_or("")); }

QString EditorController::fileNameText() const { return QString::fromStdString(fileName()); }

} // namespace brelo
