// Zoom and pan, and the full-resolution detail patch of a zoomed-in view.
#include "editor_controller.h"

#include "timings.h"

#include "imaging/photo_sources.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace brelo {

namespace {

constexpr double kSharpnessMargin = 1.1; // the preview counts as sharp within 10 % of the need
// Upper bound on the decode size of the detail source. It is lowered further to the renderer's
// maximum texture size.
constexpr int kDetailSourceLimit = 6000;

} // namespace

double EditorController::fitScale() const { return brelo::fitScale(fitSize_, imageWidth_); }

// Rounded to the nearest whole percent: a fit scale of 0.25 at zoom 2 gives 50.
int EditorController::actualPercent() const { return static_cast<int>(std::floor(fitScale() * zoom_ * 100 + 0.5)); }

double EditorController::maxZoom() const { return brelo::maxZoom(fitScale()); }

ViewPoint EditorController::clampedPan(ViewPoint pan, std::optional<double> zoom) const
{
    // Without an explicit zoom, the current zoom is used.
    return brelo::clampedPan(pan, zoom.value_or(zoom_), fitSize_, viewSize_);
}

void EditorController::updateViewport(ViewSize viewSize, ViewSize fitSize)
{
    // Skips rescheduling the detail patch when the sizes have not changed.
    if (viewSize == viewSize_ && fitSize == fitSize_) return;
    viewSize_ = viewSize;
    fitSize_ = fitSize;
    scheduleDetail();
}

// Stores the values without clamping; callers such as setZoom clamp first. The animation token
// changes on every call.
void EditorController::setView(double zoom, ViewPoint pan, std::optional<Spring> animation)
{
    zoom_ = zoom;
    pan_ = pan;
    viewAnimation_ = animation;
    ++viewAnimationToken_;
    scheduleDetail();
    emitChanged();
}

// Clamps zoom to between fit (1) and maxZoom, then moves the pan so the anchor point stays put,
// and clamps the pan for the new zoom.
void EditorController::setZoom(double zoom, ViewPoint anchor, std::optional<Spring> animation)
{
    const double z = std::clamp(zoom, 1.0, maxZoom());
    setView(z, clampedPan(panAbout(anchor, pan_, zoom_, z), z), animation);
}

void EditorController::zoomToFit(std::optional<Spring> animation) { setView(1, {}, animation); }

void EditorController::toggleActualSize(ViewPoint anchor)
{
    if (zoom_ > kZoomThreshold)
        zoomToFit(Spring{});
    else
        setZoom(std::max(1 / std::max(fitScale(), 0.0001), 2.0), anchor, Spring{});
}

const DetailPatch* EditorController::currentDetail() const
{
    // The patch counts only for the active photo, only while zoomed in, and only if it was
    // rendered from this very shared edit. The edit is compared by pointer, so any new edit value
    // hides it.
    if (!detail_ || detail_->sessionID != activeID_ || detail_->state != state_ || zoom_ <= kZoomThreshold) return nullptr;
    return &*detail_;
}

void EditorController::scheduleDetail()
{
    // The generation is bumped before any early return, so even a call that bails out cancels
    // renders already queued.
    const quint64 generation = ++detailGeneration_;
    if (!activeSession() || !previewImage_ || zoom_ <= kZoomThreshold || !isIdentityCrop(state_->crop) || isCropping_ ||
        fitSize_.width <= 0 || viewSize_.width <= 0) {
        detail_.reset();
        return;
    }
    const auto visible = visiblePart(fitSize_, viewSize_, zoom_, pan_, devicePixelRatio_);
    if (!visible) return;
    // No patch is needed when the preview already has enough pixels. Example: a 2000-pixel-wide
    // preview showing half its width offers 1000 pixels; with the 1.1 margin, any need up to 1100
    // device pixels is met.
    if (visible->devicePixels <= previewImage_->width * visible->fraction.w * kSharpnessMargin) {
        detail_.reset();
        return;
    }
    // A newer schedule bumps the generation, which cancels this one.
    QTimer::singleShot(kDetailDelayMs, this, [this, generation, state = state_, part = *visible] {
        if (generation == detailGeneration_) runDetail(generation, state, part);
    });
}

// Waits for the photo's large source. It then checks again that the photo is still active, loaded
// and of the current generation, and renders only the visible part. The patch rect is stored
// relative to the source size: x 1500 on a 6000-wide source is 0.25.
void EditorController::runDetail(quint64 generation, SharedEditState state, VisiblePart visible)
{
    PhotoSession* session = activeSession();
    if (!session) return;
    withDetailSource(*session, [this, generation, state, visible, id = session->id] {
        PhotoSession* s = findSession(id);
        if (detailGeneration_ != generation || !s || id != activeID_ || s->detail.status != DetailSource::Status::loaded)
            return;
        const SourceTexture& source = s->detail.texture;
        const auto plan = detailRender(visible, source.width, source.height);
        if (!plan) return;
        RenderOptions options;
        options.refWidth = source.width;
        options.refHeight = source.height;
        options.originX = plan->source.x;
        options.originY = plan->source.y;
        options.srcRect = plan->source;
        // The crop is the shown area expressed relative to the source rect's origin, since the
        // render starts at that origin.
        options.crop = PixelRect{plan->shown.x - plan->source.x, plan->shown.y - plan->source.y, plan->shown.w, plan->shown.h};
        options.outWidth = plan->outWidth;
        options.outHeight = plan->outHeight;
        try {
            Bitmap image = renderer_->renderBitmap(source, *state, options);
            // The generation is checked again, because the view may have moved while the render
            // ran.
            if (detailGeneration_ != generation) return;
            const double w = source.width, h = source.height;
            detail_ = DetailPatch{share(std::move(image)),
                                  {plan->shown.x / w, plan->shown.y / h, plan->shown.w / w, plan->shown.h / h},
                                  state,
                                  id};
            emitChanged();
        } catch (const std::exception& e) {
            std::cerr << "Detail render failed: " << e.what() << "\n";
        }
    });
}

// Loads the session's large source once; everyone who asks meanwhile waits for the
// same load. A failed load stays failed for the session's life.
void EditorController::withDetailSource(PhotoSession& session, std::function<void()> then)
{
    // The waiters run in request order once the load ends. A failed source still runs them, and
    // runDetail then returns because the status is not loaded.
    DetailSource& detail = session.detail;
    if (detail.status == DetailSource::Status::loaded || detail.status == DetailSource::Status::failed) {
        then();
        return;
    }
    detail.waiting.push_back(std::move(then));
    if (detail.status == DetailSource::Status::loading) return;
    detail.status = DetailSource::Status::loading;
    const int limit = std::min(kDetailSourceLimit, renderer_->maxTextureSize());
    const auto finish = [this, id = session.id](std::optional<SourceImage> image) {
        PhotoSession* s = findSession(id);
        if (!s) return; // closed meanwhile
        try {
            if (!image) throw std::runtime_error("no source");
            s->detail.texture = uploadSource(*renderer_, *image);
            s->detail.status = DetailSource::Status::loaded;
        } catch (const std::exception&) {
            s->detail.status = DetailSource::Status::failed;
        }
        // The list is emptied before the waiters run, so each one runs exactly once.
        for (auto& waiter : std::exchange(s->detail.waiting, {})) waiter();
    };
    whenDone(
        QtConcurrent::run(&workers_, [file = session.file, bytes = session.bytes, raw = session.raw, w = session.width,
                                      h = session.height, limit] { return decodeSource(file, bytes, raw, w, h, limit); }),
        [finish](SourceImage image) { finish(std::move(image)); },
        [finish](const std::string& message) {
            std::cerr << "Detail source failed: " << message << "\n";
            finish(std::nullopt);
        });
}

} // namespace brelo
