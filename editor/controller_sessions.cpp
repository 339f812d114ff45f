// Opening, switching and closing photos; the filmstrip and its thumbnails.
#include "editor_controller.h"

#include "text_format.h"
#include "timings.h"
#include "ui_texts.h"

#include "model/ids.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace brelo {

// One `open` call: its files are decoded one after another.
struct OpenJob {
    // Files still to decode, in the order given.
    std::vector<FileRef> files;
    // Index of the next file; it advances before each decode begins.
    std::size_t next = 0;
    // Sessions built so far. They join sessions_ only in finishOpen, all at once.
    std::vector<std::unique_ptr<PhotoSession>> made;
    // Set when any raw file fails. It picks the raw-specific toast when nothing opened.
    bool rawFailed = false;
    // Receives the ids of the sessions that opened, which is empty when none did.
    std::function<void(std::vector<std::string>)> done;
};

// Linear search by id; returns nullptr when no session matches.
PhotoSession* EditorController::findSession(const std::string& id)
{
    const auto it = std::find_if(sessions_.begin(), sessions_.end(), [&](const auto& s) { return s->id == id; });
    return it == sessions_.end() ? nullptr : it->get();
}

const PhotoSession* EditorController::session(const std::string& id) const
{
    // The non-const lookup is used only to search, so casting away const does not modify anything.
    return const_cast<EditorController*>(this)->findSession(id);
}

// An empty active id short-circuits to nullptr without searching.
PhotoSession* EditorController::activeSession() { return activeID_.empty() ? nullptr : findSession(activeID_); }

const PhotoSession* EditorController::active() const { return session(activeID_); }

bool EditorController::activeIsRaw() const { return active() && active()->raw; }

std::string EditorController::fileName() const
{
    return active() ? active()->name() : std::string(localized(texts::untitled));
}

void EditorController::presentOpenPanel()
{
    dialogs_->chooseOpenFiles(std::string(localized(texts::openTitle)), [this](std::vector<FileRef> files) {
        if (!files.empty()) open(std::move(files));
    });
}

// An empty list or a missing renderer reports no ids at once, without setting the loading flag.
void EditorController::open(std::vector<FileRef> files, std::function<void(std::vector<std::string>)> done)
{
    if (files.empty() || !renderer_) {
        if (done) done({});
        return;
    }
    isLoading_ = true;
    emitChanged();
    auto job = std::make_shared<OpenJob>();
    job->files = std::move(files);
    job->done = std::move(done);
    openNext(std::move(job));
}

// Decodes the files one at a time. A file that fails is logged and skipped, and the next one
// starts. After the last file, finishOpen runs.
void EditorController::openNext(std::shared_ptr<OpenJob> job)
{
    if (job->next == job->files.size()) {
        finishOpen(std::move(job));
        return;
    }
    const FileRef file = job->files[job->next++];
    const auto skip = [this, job, file](const std::string& message) {
        std::cerr << "Could not open " << file.path << ": " << message << "\n";
        if (isRawFile(file.path)) job->rawFailed = true;
        openNext(job);
    };
    // Building the GPU sources can also throw; that is caught here so the file is skipped like a
    // decode failure.
    const auto made = [this, job, file, skip](auto&& makeSources) {
        try {
            addSession(makeSources(), file, job->made);
        } catch (const std::exception& e) {
            skip(e.what());
            return;
        }
        openNext(job);
    };
    // Raw files go to the host raw decoder at the preview and thumbnail-source sizes; all others
    // are decoded on the worker pool.
    if (isRawFile(file.path)) {
        whenDone(
            files_.rawDecode(file.path, {kPreviewLongEdge, kThumbSourceLongEdge}),
            [this, made](host::RawDecodeResult developed) {
                made([&] { return makeRawSources(*renderer_, developed); });
            },
            skip);
    } else {
        whenDone(
            QtConcurrent::run(&workers_, [file] { return decodeStandardPhoto(file); }),
            [this, made](DecodedPhoto photo) { made([&] { return makeStandardSources(*renderer_, std::move(photo)); }); },
            skip);
    }
}

// Appends to the job's list, not to sessions_, so half-finished opens never show in the filmstrip.
// Each session gets a fresh id.
void EditorController::addSession(PhotoSources sources, const FileRef& file,
                                  std::vector<std::unique_ptr<PhotoSession>>& into)
{
    auto s = std::make_unique<PhotoSession>();
    s->file = file;
    s->bytes = std::move(sources.bytes);
    s->width = sources.width;
    s->height = sources.height;
    s->preview = sources.preview;
    s->original = std::move(sources.original);
    s->thumbSource = sources.thumbSource;
    s->thumbWidth = sources.thumbWidth;
    s->thumbHeight = sources.thumbHeight;
    s->thumbnail = std::move(sources.thumbnail);
    s->raw = sources.raw;
    s->id = newID();
    into.push_back(std::move(s));
}

// When nothing opened, shows the raw or generic failure toast and reports no ids. Otherwise the
// previous photo is stashed and the new sessions are appended. The first of them is activated with
// a fresh render. If the previous photo was edited, an offer to apply its edit to the new photo is
// shown.
void EditorController::finishOpen(std::shared_ptr<OpenJob> job)
{
    isLoading_ = false;
    const auto done = [&](std::vector<std::string> ids) {
        if (job->done) job->done(std::move(ids));
    };
    if (job->made.empty()) {
        showToast(std::string(localized(job->rawFailed ? texts::rawOpenFailed : texts::imageOpenFailed)));
        done({});
        return;
    }
    // The previous pointer stays valid through the appends, because sessions_ holds unique_ptrs
    // and moving them does not move the sessions.
    PhotoSession* previous = activeSession();
    stashActive();
    if (applyBanner_ && applyBanner_->kind == ApplyBanner::Kind::offer) dismissBanner();
    std::vector<std::string> ids;
    PhotoSession* first = job->made.front().get();
    for (auto& s : job->made) {
        ids.push_back(s->id);
        sessions_.push_back(std::move(s));
    }
    refreshFilmstrip();
    activate(*first, true);
    if (previous && !isUnedited(previous->state)) offerApply(*previous);
    done(std::move(ids));
}

// Commits any pending edit before copying, so the stored history and state include the latest
// change.
void EditorController::stashActive()
{
    PhotoSession* s = activeSession();
    if (!s) return;
    cancelCommit();
    commitHistory();
    s->state = *state_;
    s->history = history_;
    s->selectedLayerID = selectedLayerID_;
    s->rendered = previewImage_;
    s->histogram = histogram_;
    s->presetThumbs = presetThumbnails_;
}

void EditorController::switchTo(const std::string& id)
{
    PhotoSession* target = findSession(id);
    // An unknown id or the already-active id is a no-op.
    if (!target || id == activeID_) return;
    stashActive();
    if (applyBanner_ && applyBanner_->kind == ApplyBanner::Kind::offer) dismissBanner();
    activate(*target, false);
}

// With develop set, the cached render is dropped and a fresh render is made; otherwise the
// session's last render is shown at once. Zoom, pan, detail, compare mode and eyedropper reset on
// every switch.
void EditorController::activate(PhotoSession& session, bool develop)
{
    activeID_ = session.id;
    imageWidth_ = session.width;
    imageHeight_ = session.height;
    originalImage_ = session.original;
    previewImage_ = develop ? nullptr : session.rendered;
    histogram_ = session.histogram;
    presetThumbnails_ = session.presetThumbs;

    zoom_ = 1;
    pan_ = {};
    viewAnimation_.reset();
    detail_.reset();
    compareMode = "off";
    eyedropper_.reset();

    state_ = share(session.state);
    history_ = session.history;
    selectedLayerID_ = session.selectedLayerID;
    updateUndoFlags(false);
    renderNow(develop);
    // Look thumbnails are started only once per session; the flag prevents a second chain even
    // while the map is still empty.
    if (session.presetThumbs.empty() && !session.lookThumbnailsStarted) {
        session.lookThumbnailsStarted = true;
        QTimer::singleShot(kLookThumbFirstMs, this, [this, id = session.id] { renderPresetThumbnails(id, 0); });
    }
    emitChanged();
}

// Removes the session and frees its GPU textures. If it was active, the photo now at the same
// position is activated, or the last one when the closed photo was at the end. Example: closing
// index 2 of 3 leaves 2 photos, and min(2, 1) activates index 1. When no photos remain, all editor
// state is reset to empty.
void EditorController::closeSession(const std::string& id)
{
    const auto it = std::find_if(sessions_.begin(), sessions_.end(), [&](const auto& s) { return s->id == id; });
    if (it == sessions_.end()) return;
    const auto position = static_cast<std::size_t>(it - sessions_.begin());
    std::unique_ptr<PhotoSession> closed = std::move(*it);
    sessions_.erase(it);
    disposeSession(*closed);
    refreshFilmstrip();
    // An offer banner is dismissed only when it points at the photo being closed.
    if (applyBanner_ && applyBanner_->kind == ApplyBanner::Kind::offer && applyBanner_->sourceID == id) dismissBanner();
    if (id != activeID_) {
        emitChanged();
        return;
    }
    cancelCommit(); // the record is gone: its pending edit has nowhere to go
    if (sessions_.empty()) {
        activeID_.clear();
        previewImage_.reset();
        originalImage_.reset();
        histogram_.reset();
        detail_.reset();
        presetThumbnails_.clear();
        state_ = share(EditState{});
        history_ = EditHistory{};
        selectedLayerID_.reset();
        imageWidth_ = imageHeight_ = 0;
        updateUndoFlags(false);
        emitChanged();
        return;
    }
    activate(*sessions_[std::min(position, sessions_.size() - 1)], false);
}

// Releases the photo's GPU textures, including the detail source. The detail texture is then reset
// to empty.
void EditorController::disposeSession(PhotoSession& session)
{
    renderer_->dispose(session.preview);
    renderer_->dispose(session.thumbSource);
    renderer_->dispose(session.detail.texture);
    session.detail.texture = {};
}

void EditorController::refreshFilmstrip()
{
    filmstrip_.clear();
    for (const auto& s : sessions_) {
        // The active photo's record can lag behind the live edit, so the live edit decides whether
        // it is marked as edited.
        const EditState& edit = s->id == activeID_ ? *state_ : s->state;
        // The aspect ratio divides by at least 1, so a zero height cannot divide by zero;
        // 4000×3000 gives about 1.33.
        filmstrip_.push_back({s->id, s->name(), s->thumbnail, !isUnedited(edit),
                              static_cast<double>(s->width) / std::max(1, s->height)});
    }
}

void EditorController::refreshThumbnail(PhotoSession& session)
{
    if (!renderer_) return;
    const EditState& edit = session.id == activeID_ ? *state_ : session.state;
    // r is capped at 1, so a thumbnail is never enlarged. Example: a 1600×900 source with a
    // long-edge limit of 400 gives r = 0.25 and a 400×225 output, each side rounded half up and at
    // least 1.
    const double r = std::min(1.0, static_cast<double>(kThumbnailLongEdge) / std::max(session.thumbWidth, session.thumbHeight));
    RenderOptions options;
    options.refWidth = session.thumbWidth;
    options.refHeight = session.thumbHeight;
    options.outWidth = std::max(1, static_cast<int>(std::floor(session.thumbWidth * r + 0.5)));
    options.outHeight = std::max(1, static_cast<int>(std::floor(session.thumbHeight * r + 0.5)));
    try {
        session.thumbnail = share(renderer_->renderBitmap(session.thumbSource, edit, options));
    } catch (const std::exception& e) {
        // A failed render keeps the previous thumbnail; the filmstrip is still refreshed.
        std::cerr << "Thumbnail render failed: " << e.what() << "\n";
    }
    refreshFilmstrip();
    emitChanged();
}

std::vector<SessionSummary> EditorController::sessionSummaries() const
{
    std::vector<SessionSummary> out;
    for (const auto& s : sessions_) {
        const EditState& edit = s->id == activeID_ ? *state_ : s->state;
        // The active photo reports its live edit, not its possibly stale record.
        out.push_back({s->id, s->name(), s->file.path, s->width, s->height, !isUnedited(edit)});
    }
    return out;
}

} // namespace brelo
