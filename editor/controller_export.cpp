// Exporting photos (single, batch, agent preview) and baked LUTs.
#include "editor_controller.h"

#include "text_format.h"
#include "timings.h"
#include "ui_texts.h"

#include "imaging/export_names.h"
#include "imaging/export_tiles.h"
#include "imaging/lut_export.h"
#include "imaging/lut_files.h"
#include "imaging/photo_export.h"
#include "model/error.h"

#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>

#include <iostream>

namespace brelo {

// Asks for a save path whose suggested name comes from the active photo's name and the chosen
// format's extension, then hands it to exportToPath. Nothing happens without an active photo or
// renderer, or when the dialog returns no path.
void EditorController::exportPhoto(const ExportRequest& request)
{
    const PhotoSession* session = active();
    if (!session || !renderer_) return;
    const std::string extension(formatInfo(request.format).extension);
    dialogs_->chooseSavePath(exportFileName(session->name(), extension), extension,
                             std::string(localized(texts::exportTitle)), [this, request](std::optional<std::string> path) {
                                 if (path) exportToPath(*path, request);
                             });
}

// Throws rather than returning when nothing can be exported, so scripted callers learn of it. The
// overlay flag is set at once; the actual export runs later on a timer. The done callback runs
// after the result toast, whether the export succeeded or failed.
void EditorController::exportToPath(const std::string& path, const ExportRequest& request, std::function<void()> done)
{
    if (!active() || !renderer_) throw Error("No photo open");
    isExporting_ = true;
    showExportSheet = false;
    emitChanged();
    // The pause lets the exporting overlay reach the screen before the work starts.
    QTimer::singleShot(kExportPauseMs, this, [this, path, request, done, id = activeID_, state = *state_] {
        // The photo is looked up again by id because it may have been closed during the pause.
        const PhotoSession* session = findSession(id);
        // Every outcome goes through this one path: it logs any error, clears the exporting flag,
        // shows the success or failure toast, and then calls done.
        const auto finish = [this, done](const std::optional<std::string>& error) {
            if (error) std::cerr << "Export failed: " << *error << "\n";
            isExporting_ = false;
            showToast(error ? formatText(texts::exportFailed, {{"message", *error}}) : std::string(localized(texts::exported)));
            if (done) done();
        };
        if (!session) {
            finish("No photo open");
            return;
        }
        exportSessionToPath(*session, path, state, request, finish);
    });
}

// Does nothing with no open photos or when the folder dialog is cancelled.
void EditorController::exportAll(const ExportRequest& request)
{
    if (sessions_.empty()) return;
    dialogs_->chooseFolder(std::string(localized(texts::batchFolderTitle)), [this, request](std::optional<std::string> folder) {
        if (!folder) return;
        showExportSheet = false;
        exportAllToDirectory(*folder, request);
    });
}

// Calls stashActive first, which commits the pending edit into the active photo's record. The
// batch then reads every photo's edit from its record. The photo list and all target paths are
// fixed here, so photos opened later are not part of this batch. The shared job is kept alive only
// by the callbacks that capture it.
void EditorController::exportAllToDirectory(const std::string& folder, const ExportRequest& request,
                                            std::function<void(std::vector<std::string> paths, std::optional<std::string> error)> done)
{
    if (sessions_.empty() || !renderer_) throw Error("No photo open");
    stashActive();
    isExporting_ = true;
    showExportSheet = false;
    emitChanged();
    std::vector<std::string> ids, names;
    for (const auto& s : sessions_) {
        ids.push_back(s->id);
        names.push_back(s->name());
    }
    // The job's written list is also the batch's cursor: its length is the index of the next photo
    // to export.
    auto job = std::make_shared<BatchExport>();
    job->ids = std::move(ids);
    job->paths = batchExportPaths(folder, names, formatInfo(request.format).extension);
    job->request = request;
    job->done = std::move(done);
    exportNextInBatch(std::move(job));
}

// Exports one photo per call and calls itself again from the completion callback. With three
// photos and two already written, i is 2, so ids[2] goes to paths[2]. Once written reaches 3, the
// batch finishes and the toast reports 3. The first error stops the batch, and done receives the
// paths written so far together with the error.
void EditorController::exportNextInBatch(std::shared_ptr<BatchExport> job)
{
    const auto finish = [this, job](const std::optional<std::string>& error) {
        if (error)
            showToast(formatText(texts::batchFailed, {{"message", *error}}));
        else
            showToast(formatText(texts::batchDone, {{"count", std::to_string(job->written.size())}}));
        isExporting_ = false;
        emitChanged();
        if (job->done) job->done(job->written, error);
    };
    const std::size_t i = job->written.size();
    if (i == job->ids.size()) {
        finish(std::nullopt);
        return;
    }
    // A photo closed while the batch ran ends the whole batch with an error rather than skipping
    // that photo.
    const PhotoSession* session = findSession(job->ids[i]);
    if (!session) {
        finish("No photo open");
        return;
    }
    showToast(formatText(texts::batchProgress, {{"i", std::to_string(i + 1)}, {"n", std::to_string(job->ids.size())}}));
    // The edit each photo's record holds when its turn comes (the active one's record
    // follows its history commits).
    const EditState state = session->state;
    exportSessionToPath(*session, job->paths[i], state, job->request, [this, job, finish](std::optional<std::string> error) {
        if (error) {
            finish(error);
            return;
        }
        // No other photo is written while this one is in flight, so written.size() still equals i
        // here and this is paths[i].
        job->written.push_back(job->paths[job->written.size()]);
        exportNextInBatch(job);
    });
}

// The source is decoded on the worker pool, at a size capped by both request.maxSide and the
// renderer's maximum texture size. The result is rendered to the file with the given edit. done
// runs once on every path: nullopt on success, or the message from a decode failure or a thrown
// render error.
void EditorController::exportSessionToPath(const PhotoSession& session, const std::string& path, const EditState& state,
                                           const ExportRequest& request,
                                           std::function<void(std::optional<std::string> error)> done)
{
    // The limit comes from the request's maxSide together with the renderer's maximum texture
    // size.
    const int limit = exportLimit(request.maxSide, renderer_->maxTextureSize());
    // The decode lambda captures the photo's file data by value, so the worker does not reach into
    // the session object.
    whenDone(
        QtConcurrent::run(&workers_, [file = session.file, bytes = session.bytes, raw = session.raw, w = session.width,
                                      h = session.height, limit] { return decodeSource(file, bytes, raw, w, h, limit); }),
        [this, path, state, request, done](SourceImage image) {
            try {
                // LUTs used by the edit's layers are registered before rendering, so the render
                // can find them.
                registerLayerLuts(*renderer_, state);
                const SourceTexture source = uploadSource(*renderer_, image);
                // Releasing the decoded pixels here keeps the CPU copy from being held for the
                // length of the tiled render.
                image = {}; // the decode is on the GPU now
                // Between tiles the window repaints and toasts move on.
                brelo::exportPhoto(*renderer_, source, state, {request.format, request.quality}, path,
                                   [](int, int) { QCoreApplication::processEvents(); });
            } catch (const std::exception& e) {
                done(e.what());
                return;
            }
            done(std::nullopt);
        },
        [done](const std::string& message) { done(message); });
}

// Renders from the photo's preview texture with the live edit, not from the full-resolution
// source. Returns nullopt when nothing is open.
std::optional<PreviewJPEG> EditorController::renderPreviewJPEG(int maxSide)
{
    const PhotoSession* session = active();
    if (!session || !renderer_) return std::nullopt;
    return brelo::renderPreviewJPEG(*renderer_, session->preview, session->width, session->height, *state_, maxSide);
}

// The suggested name falls back to the untitled text when no photo is open. A failure is swallowed
// here because exportLUTToPath has already reported it.
void EditorController::exportLUT()
{
    if (!renderer_) return;
    dialogs_->chooseSavePath(exportFileName(fileName(), "cube"), "cube", std::string(localized(texts::lutExportTitle)),
                             [this](std::optional<std::string> path) {
                                 if (!path) return;
                                 try {
                                     exportLUTToPath(*path);
                                 } catch (const std::exception&) {
                                     // Already shown as a toast.
                                 }
                             });
}

// Bakes the current edit into a .cube file of the given size. On failure it shows a toast and
// rethrows, so both interactive and scripted callers see the error. The success toast appears only
// when nothing threw.
void EditorController::exportLUTToPath(const std::string& path, int size)
{
    try {
        if (!renderer_) throw Error("No renderer available");
        exportLUTFile(*renderer_, *state_, path, size);
    } catch (const std::exception& e) {
        showToast(formatText(texts::exportFailed, {{"message", e.what()}}));
        throw;
    }
    showToast(std::string(localized(texts::lutExported)));
}

} // namespace brelo
