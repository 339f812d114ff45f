// Every change to the live edit: the state entry points, layers, adjustments carried
// between photos, colour picks and the layer helpers that read files.
#include "editor_controller.h"

#include "text_format.h"
#include "timings.h"
#include "ui_texts.h"

#include "host/file_io.h"
#include "host/raw_extensions.h"
#include "imaging/color_sampling.h"
#include "imaging/decode_image.h"
#include "imaging/lut_files.h"
#include "model/edit_state_json.h"
#include "model/white_balance.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace brelo {

// ---- state entry points

void EditorController::setState(EditState next)
{
    // A structurally equal state is dropped, so stateDidChange and the change signal fire only on
    // a real difference.
    if (deepEqual(next, *state_)) return;
    // State is replaced, never edited in place: each entry point below copies the state, changes
    // the copy and passes it here.
    state_ = share(std::move(next));
    stateDidChange();
    emitChanged();
}

void EditorController::update(const std::function<EditState(const EditState&)>& change) { setState(change(*state_)); }

void EditorController::setBasic(const std::function<void(BasicSettings&)>& change)
{
    // Basic settings sit behind a shared pointer in the state, so they are copied out, changed and
    // shared anew rather than edited through the pointer.
    BasicSettings basic = *state_->basic;
    change(basic);
    EditState next = *state_;
    next.basic = share(std::move(basic));
    setState(std::move(next));
}

void EditorController::updateLayer(const std::string& id, const std::function<void(AdjustmentLayer&)>& change)
{
    const auto layer = findLayer(*state_, id);
    // Unknown ids are ignored silently.
    if (!layer) return;
    AdjustmentLayer changed = *layer;
    change(changed);
    setState(replaceLayer(*state_, id, std::move(changed)));
}

void EditorController::setCrop(const std::function<void(CropTransform&)>& change)
{
    EditState next = *state_;
    change(next.crop);
    setState(std::move(next));
}

void EditorController::resetCrop() { setCrop([](CropTransform& c) { c = defaultCrop(); }); }

void EditorController::resetBasic()
{
    EditState next = *state_;
    next.basic = share(defaultBasicSettings());
    setState(std::move(next));
}

void EditorController::resetAll()
{
    // The selection is cleared first because the default state has no layers to select.
    selectedLayerID_.reset();
    setState(defaultEditState());
    // A second signal is needed because setState returns silently when the state already equals
    // the default, and the selection change must still be shown.
    emitChanged();
}

void EditorController::applyEditState(const Json& loose, bool sweep)
{
    // Loose JSON is passed through normalizeEditState before use.
    EditState next = normalizeEditState(loose);
    // A sweep bumps sweepToken_ and forces a change signal even when the state is unchanged, as
    // applyState does.
    if (sweep) ++sweepToken_;
    setState(next);
    // LUT files named by the new state are read after it is set. Until they load, those layers
    // pass the image through.
    ensureLUTsLoaded(next);
    if (sweep) emitChanged();
}

// ---- layers

Shared<AdjustmentLayer> EditorController::selectedLayer() const
{
    return selectedLayerID_ ? findLayer(*state_, *selectedLayerID_) : nullptr;
}

void EditorController::addLayer(LayerKind kind)
{
    // Does nothing without an image, whereas the agent's addLayer throws in that case.
    if (!hasImage()) return;
    AdjustmentLayer layer = makeLayer(kind);
    layer.name = newLayerName(*state_, kind);
    if (kind == LayerKind::equalize) layer.params.equalize.curve = equalizeCurve();
    const std::string id = layer.id;
    LayerEdit edit = brelo::addLayer(*state_, selectedLayerID_, std::move(layer));
    // The selection comes from the same layer edit, so the placement and the selection agree.
    selectedLayerID_ = edit.selection;
    setState(std::move(edit.state));
    emitChanged();
    // Kinds that need input ask for it once the layer exists: a file chooser for LUT and match
    // colour, the eyedropper for replace colour. The layer stays even if the chooser is cancelled.
    if (kind == LayerKind::lut) chooseLUT(id);
    if (kind == LayerKind::matchColor) chooseMatchReference(id);
    if (kind == LayerKind::replaceColor) setEyedropper(EyedropperRequest{EyedropperRequest::Kind::replaceColor, id});
}

void EditorController::deleteLayer(const std::string& id)
{
    if (!findLayer(*state_, id)) return;
    LayerEdit edit = brelo::deleteLayer(*state_, selectedLayerID_, id);
    selectedLayerID_ = edit.selection;
    setState(std::move(edit.state));
    emitChanged();
}

void EditorController::duplicateLayer(const std::string& id)
{
    if (!findLayer(*state_, id)) return;
    LayerEdit edit = brelo::duplicateLayer(*state_, selectedLayerID_, id);
    selectedLayerID_ = edit.selection;
    setState(std::move(edit.state));
    emitChanged();
}

// No selection update and no extra signal; setState signals only if the order actually changed.
void EditorController::moveLayer(const std::string& id, bool up) { setState(brelo::moveLayer(*state_, id, up)); }

void EditorController::reorderDisplay(std::size_t from, std::size_t to)
{
    setState(brelo::reorderDisplay(*state_, from, to));
}

void EditorController::toggleVisible(const std::string& id)
{
    updateLayer(id, [](AdjustmentLayer& l) { l.visible = !l.visible; });
}

void EditorController::selectLayer(std::optional<std::string> id)
{
    // The basic-settings row is not a layer, so choosing it means no layer is selected.
    if (id == kBasicRowID) id.reset();
    selectedLayerID_ = std::move(id);
    emitChanged();
}

// ---- adjustments between photos

void EditorController::applyState(const EditState& s)
{
    // Layer ids are regenerated, so the applied layers do not reuse the ids of the state they came
    // from.
    setState(withNewLayerIds(s));
    selectedLayerID_.reset();
    // Both sweep paths bump the token and emit even when setState found nothing new.
    ++sweepToken_;
    emitChanged();
}

void EditorController::copyAdjustments()
{
    clipboard_ = *state_;
    showToast(std::string(localized(texts::adjustmentsCopied)) + editSummary(*state_));
}

void EditorController::pasteAdjustments()
{
    if (!clipboard_) return;
    applyState(*clipboard_);
    showToast(std::string(localized(texts::adjustmentsPasted)));
}

void EditorController::applyCurrent(const std::string& id, bool silent)
{
    PhotoSession* target = findSession(id);
    // Applying to the active session or to an unknown id does nothing.
    if (!target || id == activeID_) return;
    EditState copy = withNewLayerIds(*state_);
    EditHistory& h = target->history;
    // Entries after the current index are cut before the copy is pushed, which drops redo steps.
    // With 5 entries and index 2, resize leaves 3, the push makes 4, and index becomes 3.
    h.entries.resize(h.index + 1);
    h.entries.push_back(copy);
    h.index = h.entries.size() - 1;
    target->state = std::move(copy);
    // The cached render is cleared so the target is rendered again with its new state.
    target->rendered.reset();
    refreshThumbnail(*target);
    if (!silent) showToast(formatText(texts::appliedTo, {{"name", target->name()}}));
}

void EditorController::applyCurrentToAll()
{
    std::vector<std::string> others;
    for (const auto& s : sessions_)
        if (s->id != activeID_) others.push_back(s->id);
    for (const auto& id : others) applyCurrent(id, true);
    // The count is all sessions minus the active one, or 0 when there are none.
    showToast(formatText(texts::syncedToAll, {{"count", std::to_string(sessions_.empty() ? 0 : sessions_.size() - 1)}}));
}

void EditorController::takeAdjustments(const std::string& id)
{
    const PhotoSession* source = findSession(id);
    if (!source) return;
    // The name is read before applyState changes the controller.
    const std::string name = source->name();
    applyState(source->state);
    showToast(formatText(texts::usingAdjustmentsFrom, {{"name", name}}));
}

// ---- picking and layer helpers

void EditorController::setEyedropper(std::optional<EyedropperRequest> request)
{
    eyedropper_ = std::move(request);
    emitChanged();
}

void EditorController::pick(double x, double y)
{
    if (!eyedropper_) return;
    const EyedropperRequest request = *eyedropper_;
    if (request.kind == EyedropperRequest::Kind::whiteBalance && originalImage_) {
        // The unedited original, so the pick does not depend on the balance already set.
        const WhiteBalance wb = solveWhiteBalance(sampleColor(*originalImage_, x, y));
        setBasic([&](BasicSettings& b) {
            b.temperature = wb.temperature;
            b.tint = wb.tint;
        });
    } else if (request.kind == EyedropperRequest::Kind::replaceColor && previewImage_) {
        const RGBColor color = sampleColor(*previewImage_, x, y);
        updateLayer(request.layerID, [&](AdjustmentLayer& l) { l.params.replaceColor.target = color; });
    }
    // The eyedropper ends after any pick, even one where no image was there to sample.
    eyedropper_.reset();
    emitChanged();
}

std::optional<RGBColor> EditorController::sampleForLoupe(double x, double y) const
{
    if (!previewImage_) return std::nullopt;
    return sampleColor(*previewImage_, x, y);
}

std::vector<double> EditorController::equalizeCurve() const
{
    // Returns an empty curve when there is no histogram or every count is zero.
    if (!histogram_) return {};
    double total = 0;
    for (const auto c : histogram_->lumaCounts) total += static_cast<double>(c);
    if (total <= 0) return {};
    // Builds the cumulative luma distribution: curve[i] is the share of pixels at level i or
    // below. Counts of 50 at level 0 and 50 at level 255 give 0.5 for levels 0–254 and 1.0 at 255.
    std::vector<double> curve(256);
    double running = 0;
    for (std::size_t i = 0; i < 256; ++i) {
        running += static_cast<double>(histogram_->lumaCounts[i]);
        curve[i] = running / total;
    }
    return curve;
}

void EditorController::recomputeEqualize(const std::string& id)
{
    // The cleared curve renders without this layer's effect; the curve is then taken
    // from that render's histogram. Both become undo steps of their own.
    updateLayer(id, [](AdjustmentLayer& l) { l.params.equalize.curve.clear(); });
    // Waits kEqualizeDelayMs so the cleared-curve render and its histogram exist before the curve
    // is read.
    QTimer::singleShot(kEqualizeDelayMs, this, [this, id] {
        if (commitTimer_.isActive()) { // due at the same moment: the cleared curve is its own step
            cancelCommit();
            commitHistory();
        }
        const auto curve = equalizeCurve();
        updateLayer(id, [&](AdjustmentLayer& l) { l.params.equalize.curve = curve; });
    });
}

void EditorController::chooseMatchReference(const std::string& layerID)
{
    // Accepts common raster formats plus every raw extension.
    std::vector<std::string> extensions{"jpg", "jpeg", "png", "webp", "avif", "bmp", "tif", "tiff"};
    extensions.insert(extensions.end(), host::RAW_EXTENSIONS.begin(), host::RAW_EXTENSIONS.end());
    dialogs_->chooseFile(extensions, std::string(localized(texts::matchReferenceTitle)), [this, layerID](std::optional<FileRef> file) {
        // Nothing happens on cancel or when there is no preview to compare against.
        if (!file || !previewImage_) return;
        const auto failed = [this](const std::string&) { showToast(std::string(localized(texts::matchReferenceFailed))); };
        const auto apply = [this, layerID, name = fileBaseName(file->name)](const Bitmap& reference) {
            // Checked again because the decode finishes later, and the preview may be gone by
            // then.
            if (!previewImage_) return;
            // Stores statistics for both the reference photo and the current preview, taken at the
            // moment of the pick.
            const ColorStats referenceStats = colorStats(reference);
            const ColorStats sourceStats = colorStats(*previewImage_);
            updateLayer(layerID, [&](AdjustmentLayer& l) {
                l.params.matchColor.reference = referenceStats;
                l.params.matchColor.source = sourceStats;
                l.params.matchColor.referenceName = name;
            });
        };
        // References are decoded at most 512 px on the long edge.
        constexpr int kReferenceLongEdge = 512;
        if (isRawFile(file->path)) {
            whenDone(
                files_.rawDecode(file->path, {kReferenceLongEdge}),
                [this, apply, failed](host::RawDecodeResult developed) {
                    try {
                        // at(0) throws when the raw decode produced no image; the catch reports
                        // that like any other failure.
                        const host::RawImage& image = developed.images.at(0);
                        const SourceTexture texture = renderer_->uploadHalfRGB(image.rgbHalf.data(), image.width, image.height);
                        RenderOptions options;
                        options.refWidth = options.outWidth = image.width;
                        options.refHeight = options.outHeight = image.height;
                        // Rendering through a default EditState at native size gives the developed
                        // raw without edits.
                        const Bitmap reference = renderer_->renderBitmap(texture, EditState{}, options);
                        renderer_->dispose(texture);
                        apply(reference);
                    } catch (const std::exception& e) {
                        failed(e.what());
                    }
                },
                failed);
        } else {
            whenDone(
                QtConcurrent::run(&workers_, [f = *file] { return decodeImage(f, host::readFile(f.path), kReferenceLongEdge).bitmap; }),
                [apply](Bitmap reference) { apply(reference); }, failed);
        }
    });
}

void EditorController::chooseLUT(const std::string& layerID)
{
    dialogs_->chooseFile({"cube"}, std::string(localized(texts::chooseLutTitle)), [this, layerID](std::optional<FileRef> file) {
        if (!file) return;
        whenDone(
            files_.readFile(file->path),
            [this, layerID, path = file->path, name = fileBaseName(file->name)](QByteArray text) {
                try {
                    // The LUT is registered before the layer points at it, so an unreadable file
                    // leaves the layer unchanged and only shows a toast.
                    registerLut(*renderer_, path, text);
                } catch (const std::exception&) {
                    showToast(std::string(localized(texts::lutUnreadable)));
                    return;
                }
                updateLayer(layerID, [&](AdjustmentLayer& l) {
                    // The layer takes the file's base name as well as the LUT's display name.
                    l.name = name;
                    l.params.lut.displayName = name;
                    l.params.lut.path = path;
                });
            },
            [this](const std::string&) { showToast(std::string(localized(texts::lutUnreadable))); });
    });
}

std::shared_ptr<const CubeLUT> EditorController::lutInfo(const std::optional<std::string>& key) const
{
    // Gives null without a key or without a renderer.
    if (!key || !renderer_) return nullptr;
    return renderer_->luts(*key);
}

void EditorController::ensureLUTsLoaded(const EditState& s, std::function<void()> done)
{
    auto missing = std::make_shared<std::vector<std::string>>();
    for (const auto& layer : s.layers) {
        const auto& path = layer->params.lut.path;
        // Each path is listed once, even when several layers use it, and paths already registered
        // are skipped.
        if (layer->kind == LayerKind::lut && path && !lutInfo(path) &&
            std::find(missing->begin(), missing->end(), *path) == missing->end())
            missing->push_back(*path);
    }
    // With an empty list, loading still schedules a render and calls done.
    loadLuts(std::move(missing), 0, std::move(done));
}

// One file after another; a file that cannot be read leaves its layer without a LUT.
void EditorController::loadLuts(std::shared_ptr<std::vector<std::string>> paths, std::size_t i, std::function<void()> done)
{
    // Without a renderer, loading stops early but still schedules a render and calls done.
    if (i == paths->size() || !renderer_) {
        scheduleRender();
        if (done) done();
        return;
    }
    const std::string path = (*paths)[i];
    // The shared pointer keeps the path list alive across the asynchronous reads; each read,
    // successful or not, moves on to the next index.
    const auto next = [this, paths, i, done] { loadLuts(paths, i + 1, done); };
    whenDone(
        files_.readFile(path),
        [this, next, path](QByteArray text) {
            try {
                registerLut(*renderer_, path, text);
            } catch (const std::exception&) {
                // Not a LUT: its layer passes the image through, as for a missing file.
            }
            next();
        },
        [next](const std::string&) { next(); });
}

// ---- tabs and crop mode

void EditorController::setActiveBasicTab(int tab)
{
    // Tabs run from 0 to kCropTab, so 99 becomes kCropTab. Entering the crop tab turns cropping
    // on, and any other tab turns it off.
    const int clamped = std::clamp(tab, 0, kCropTab);
    if (clamped == activeBasicTab_) return;
    activeBasicTab_ = clamped;
    setCropping(clamped == kCropTab);
    emitChanged();
}

void EditorController::setCropping(bool cropping)
{
    // Repeated calls with the same value neither render nor signal.
    if (cropping == isCropping_) return;
    isCropping_ = cropping;
    scheduleRender();
    emitChanged();
}

} // namespace brelo
