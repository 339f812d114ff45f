// Built-in looks and their thumbnails, preset files, and the apply banner.
#include "editor_controller.h"

#include "text_format.h"
#include "timings.h"
#include "ui_texts.h"

#include "model/preset_file.h"

#include <iostream>

namespace brelo {

// Takes the look's whole edit except the crop, which is kept from the current edit. Any layer
// selection is cleared, because the new edit has its own layers.
void EditorController::applyBuiltInPreset(const BuiltInLook& look)
{
    selectedLayerID_.reset();
    EditState next = look.state;
    next.crop = state_->crop; // a look keeps the photo's crop
    setState(std::move(next));
    // sweepToken_ is incremented on every application, even when the same look is applied twice.
    ++sweepToken_;
    emitChanged();
}

// Renders one look thumbnail per call, at the photo's thumbnail size, and schedules the next
// index. The chain stops once the index passes the last look or the photo is closed. The map is
// copied, extended and stored back, and it is mirrored into the visible set only while that photo
// is active.
void EditorController::renderPresetThumbnails(const std::string& sessionID, std::size_t next)
{
    PhotoSession* session = findSession(sessionID);
    const auto looks = builtInLooks();
    if (!session || !renderer_ || next >= looks.size()) return;
    const BuiltInLook& look = looks[next];
    RenderOptions options;
    options.refWidth = options.outWidth = session->thumbWidth;
    options.refHeight = options.outHeight = session->thumbHeight;
    try {
        LookThumbnails thumbs = session->presetThumbs;
        thumbs[look.key] = share(renderer_->renderBitmap(session->thumbSource, look.state, options));
        session->presetThumbs = thumbs;
        if (sessionID == activeID_) {
            presetThumbnails_ = std::move(thumbs);
            emitChanged();
        }
    } catch (const std::exception& e) {
        // One failed look is logged and skipped; the chain still goes on to the next.
        std::cerr << "Look thumbnail failed: " << e.what() << "\n";
    }
    QTimer::singleShot(kLookThumbStepMs, this, [this, sessionID, next] { renderPresetThumbnails(sessionID, next + 1); });
}

void EditorController::savePreset()
{
    const std::string name = formatText(texts::savePresetName, {{"fileName", fileName()}});
    // The edit written is whatever is current when the dialog returns, not when it opened.
    dialogs_->chooseSavePath(name, "json", std::string(localized(texts::savePresetTitle)), [this](std::optional<std::string> path) {
        if (!path) return;
        whenDone(
            files_.writeFile(*path, QByteArray::fromStdString(presetFileText(*state_))),
            [this] { showToast(std::string(localized(texts::presetSaved))); },
            [this](const std::string& message) { showToast(formatText(texts::saveFailed, {{"message", message}})); });
    });
}

void EditorController::loadPreset()
{
    dialogs_->chooseFile({"json"}, std::string(localized(texts::loadPresetTitle)), [this](std::optional<FileRef> file) {
        if (file) loadPresetFile(file->path);
    });
}

// A read or parse failure shows the unreadable toast and passes the message to done. On success,
// done receives an empty string after the preset has been applied, so an empty string means
// success.
void EditorController::loadPresetFile(const std::string& path, std::function<void(std::string error)> done)
{
    const auto unreadable = [this, done](const std::string& message) {
        showToast(std::string(localized(texts::presetUnreadable)));
        if (done) done(message);
    };
    whenDone(
        files_.readFile(path),
        [this, done, unreadable](QByteArray text) {
            EditState preset;
            try {
                preset = readPresetText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
            } catch (const std::exception& e) {
                unreadable(e.what());
                return;
            }
            // The state applied is the one read, whatever changed while its LUTs loaded.
            ensureLUTsLoaded(preset, [this, preset, done] {
                applyState(preset);
                showToast(std::string(localized(texts::presetApplied)));
                if (done) done({});
            });
        },
        unreadable);
}

// Stops the banner timer first, so a timer started by an earlier applied banner cannot clear this
// new offer.
void EditorController::offerApply(const PhotoSession& source)
{
    clearBannerTimer();
    applyBanner_ = ApplyBanner{ApplyBanner::Kind::offer, source.id, source.name(), editSummary(source.state)};
    emitChanged();
}

// Acts only on an offer banner whose source photo is still open. The name is copied first because
// the banner is replaced below. The applied banner then starts the timer.
void EditorController::acceptApply()
{
    if (!applyBanner_ || applyBanner_->kind != ApplyBanner::Kind::offer) return;
    const PhotoSession* source = findSession(applyBanner_->sourceID);
    if (!source) return;
    const std::string name = applyBanner_->name;
    applyState(source->state);
    applyBanner_ = ApplyBanner{ApplyBanner::Kind::applied, {}, name, {}};
    bannerTimer_.start();
    emitChanged();
}

// Relies on undo, which commits any pending edit and then steps back one history entry.
void EditorController::undoApply()
{
    undo();
    dismissBanner();
}

void EditorController::dismissBanner()
{
    clearBannerTimer();
    applyBanner_.reset();
    emitChanged();
}

void EditorController::clearBannerTimer() { bannerTimer_.stop(); }

} // namespace brelo
