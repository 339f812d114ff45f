#pragma once

#include "layer_ops.h"
#include "photo_session.h"
#include "platform_seams.h"
#include "view_math.h"

#include "host/file_services.h"
#include "host/when_done.h"
#include "imaging/export_format.h"
#include "imaging/histogram.h"
#include "imaging/lut_export.h"
#include "imaging/preview_jpeg.h"
#include "model/json_codec.h"
#include "model/looks.h"
#include "render/renderer.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brelo {

// The basic inspector's crop tab.
inline constexpr int kCropTab = 5;
// The layers panel's row for the basic settings; selecting it clears the selection.
inline constexpr const char* kBasicRowID = "00000000-0000-0000-0000-00000000BA51";

// An entry of the filmstrip.
struct FilmstripEntry {
    std::string id;
    std::string name;
    SharedBitmap thumbnail;
    bool edited = false;
    double aspect = 1;
};

// A session as agents see it.
struct SessionSummary {
    std::string id;
    std::string name;
    std::string path;
    int width = 0;
    int height = 0;
    bool edited = false;
};

// The offer to carry a photo's adjustments over, and its confirmation.
struct ApplyBanner {
    enum class Kind { offer, applied };
    Kind kind = Kind::offer;
    std::string sourceID; // offer only
    std::string name;
    std::string summary; // offer only
};

// A pending colour pick on the canvas.
struct EyedropperRequest {
    enum class Kind { whiteBalance, replaceColor };
    Kind kind = Kind::whiteBalance;
    std::string layerID; // replaceColor only
};

// How the canvas moves to a new view: a spring, or a jump when absent.
struct Spring {
    double response = 0.5; // seconds
    double damping = 0.86;
};

// What an export writes: the format, its quality (0..1, JPEG and WebP) and the long
// edge (none: full resolution).
struct ExportRequest {
    ExportFormat format = ExportFormat::jpeg;
    double quality = 0.92;
    std::optional<int> maxSide;
};

// A batch export in progress.
struct BatchExport {
    std::vector<std::string> ids;
    std::vector<std::string> paths;
    std::vector<std::string> written;
    ExportRequest request;
    std::function<void(std::vector<std::string> paths, std::optional<std::string> error)> done;
};

// The visible part of the photo rendered from a large source at screen resolution.
struct DetailPatch {
    SharedBitmap image;
    FractionRect rect;
    SharedEditState state; // the very state it was rendered from
    std::string sessionID;
};

// The single owner of everything the user and agents change: sessions, the live edit
// and its history, the view, looks and presets. Lives on the interface thread; every
// operation and timer runs there, and slow work (decoding, files) runs on workers and
// comes back to it. Each change that the interface reads ends with `changed()`, which
// also increases `version`.
class EditorController : public QObject {
    Q_OBJECT
    Q_PROPERTY(quint64 version READ version NOTIFY changed)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isExporting READ isExporting NOTIFY changed)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY changed)
    Q_PROPERTY(QString toast READ toastText NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(QString fileName READ fileNameText NOTIFY changed)
    Q_PROPERTY(int activeBasicTab READ activeBasicTab WRITE setActiveBasicTab NOTIFY changed)
    Q_PROPERTY(bool isCropping READ isCropping WRITE setCropping NOTIFY changed)
    Q_PROPERTY(double zoom READ zoom NOTIFY changed)

public:
    // The frame clock and dialogs are the window's; without them a 16 ms timer drives
    // frames and every dialog is cancelled.
    explicit EditorController(std::shared_ptr<FrameClock> frameClock = nullptr,
                              std::shared_ptr<Dialogs> dialogs = nullptr, QObject* parent = nullptr);
    ~EditorController() override;

    // ---- change notification
    quint64 version() const { return version_; }
    void emitChanged();

    // ---- sessions and filmstrip
    void presentOpenPanel();
    // Opens the files one after another; `done` gets the ids of the new sessions.
    void open(std::vector<FileRef> files, std::function<void(std::vector<std::string>)> done = {});
    void switchTo(const std::string& id);
    void closeSession(const std::string& id);
    void stashActive();
    std::vector<SessionSummary> sessionSummaries() const;
    const std::vector<FilmstripEntry>& filmstrip() const { return filmstrip_; }
    const PhotoSession* session(const std::string& id) const;
    const PhotoSession* active() const;
    bool hasImage() const { return active() != nullptr; }
    bool activeIsRaw() const;
    std::string fileName() const;
    const std::string& activeID() const { return activeID_; }

    // ---- rendering and messages
    void scheduleRender();
    void renderNow(bool develop = false);
    void showToast(const std::string& text);
    const std::optional<std::string>& toast() const { return toast_; }
    SharedBitmap previewImage() const { return previewImage_; }
    SharedBitmap originalImage() const { return originalImage_; }
    const std::optional<Histogram>& histogram() const { return histogram_; }
    Renderer* renderer() const { return renderer_.get(); }
    const std::optional<std::string>& error() const { return error_; }
    int imageWidth() const { return imageWidth_; }
    int imageHeight() const { return imageHeight_; }
    quint64 sweepToken() const { return sweepToken_; }
    quint64 developToken() const { return developToken_; }
    const std::optional<std::string>& developID() const { return developID_; }
    void clearDevelopID();

    // ---- the edit
    const EditState& state() const { return *state_; }
    SharedEditState sharedState() const { return state_; }
    void setState(EditState next);
    void update(const std::function<EditState(const EditState&)>& change);
    void setBasic(const std::function<void(BasicSettings&)>& change);
    void updateLayer(const std::string& id, const std::function<void(AdjustmentLayer&)>& change);
    void setCrop(const std::function<void(CropTransform&)>& change);
    void resetCrop();
    void resetBasic();
    void resetAll();
    // An EditState from outside (agents): normalised, layer ids kept, LUTs loaded.
    void applyEditState(const Json& loose, bool sweep = false);

    // ---- layers
    void addLayer(LayerKind kind);
    void deleteLayer(const std::string& id);
    void duplicateLayer(const std::string& id);
    void moveLayer(const std::string& id, bool up);
    void reorderDisplay(std::size_t from, std::size_t to);
    void toggleVisible(const std::string& id);
    void selectLayer(std::optional<std::string> id);
    const std::optional<std::string>& selectedLayerID() const { return selectedLayerID_; }
    Shared<AdjustmentLayer> selectedLayer() const;

    // ---- adjustments between photos
    void applyState(const EditState& s);
    void copyAdjustments();
    void pasteAdjustments();
    void applyCurrent(const std::string& id, bool silent = false);
    void applyCurrentToAll();
    void takeAdjustments(const std::string& id);
    const std::optional<EditState>& clipboard() const { return clipboard_; }

    // ---- picking and layer helpers
    void setEyedropper(std::optional<EyedropperRequest> request);
    const std::optional<EyedropperRequest>& eyedropper() const { return eyedropper_; }
    void pick(double x, double y);
    std::optional<RGBColor> sampleForLoupe(double x, double y) const;
    std::vector<double> equalizeCurve() const;
    void recomputeEqualize(const std::string& id);
    void chooseMatchReference(const std::string& layerID);
    void chooseLUT(const std::string& layerID);
    std::shared_ptr<const CubeLUT> lutInfo(const std::optional<std::string>& key) const;
    // Reads and registers the LUT files the state names that are not loaded yet.
    void ensureLUTsLoaded(const EditState& s, std::function<void()> done = {});

    // ---- tabs and crop mode
    int activeBasicTab() const { return activeBasicTab_; }
    void setActiveBasicTab(int tab);
    bool isCropping() const { return isCropping_; }
    void setCropping(bool cropping);

    // ---- history
    void undo();
    void redo();
    void commitHistory();
    bool canUndo() const { return canUndo_; }
    bool canRedo() const { return canRedo_; }
    const EditHistory& history() const { return history_; }

    // ---- looks, presets and the apply banner
    void applyBuiltInPreset(const BuiltInLook& look);
    void savePreset();
    void loadPreset();
    // Reads a preset file and applies it like a loaded preset; `done` gets the failure
    // message, empty on success.
    void loadPresetFile(const std::string& path, std::function<void(std::string error)> done = {});
    const LookThumbnails& presetThumbnails() const { return presetThumbnails_; }
    const std::optional<ApplyBanner>& applyBanner() const { return applyBanner_; }
    void acceptApply();
    void undoApply();
    void dismissBanner();

    // ---- view and detail
    double zoom() const { return zoom_; }
    ViewPoint pan() const { return pan_; }
    const std::optional<Spring>& viewAnimation() const { return viewAnimation_; }
    quint64 viewAnimationToken() const { return viewAnimationToken_; }
    void setDevicePixelRatio(double ratio) { devicePixelRatio_ = ratio; }
    void updateViewport(ViewSize viewSize, ViewSize fitSize);
    void setView(double zoom, ViewPoint pan, std::optional<Spring> animation);
    void setZoom(double zoom, ViewPoint anchor = {}, std::optional<Spring> animation = std::nullopt);
    void zoomToFit(std::optional<Spring> animation = Spring{});
    void toggleActualSize(ViewPoint anchor = {});
    ViewPoint clampedPan(ViewPoint pan, std::optional<double> zoom = std::nullopt) const;
    double fitScale() const;
    int actualPercent() const;
    double maxZoom() const;
    const DetailPatch* currentDetail() const;
    void scheduleDetail();

    // ---- export
    // Asks for a path, then exportToPath.
    void exportPhoto(const ExportRequest& request);
    // Exports the active photo with the live edit; a failure is reported by a toast.
    // Throws Error "No photo open" without one.
    void exportToPath(const std::string& path, const ExportRequest& request, std::function<void()> done = {});
    // Asks for a folder, then exportAllToDirectory.
    void exportAll(const ExportRequest& request);
    // Every photo into `folder`, one after another; `done` gets the written paths and,
    // if one failed (the rest are then not exported), its message. Throws Error "No
    // photo open" without photos.
    void exportAllToDirectory(const std::string& folder, const ExportRequest& request,
                              std::function<void(std::vector<std::string> paths, std::optional<std::string> error)> done = {});
    // The agents' preview JPEG of the active photo, or nothing without one.
    std::optional<PreviewJPEG> renderPreviewJPEG(int maxSide = kAgentPreviewLongEdge);
    // Asks for a path, then exportLUTToPath with the default size.
    void exportLUT();
    // Bakes the live edit into a cube LUT; toasts the result. Throws Error on failure.
    void exportLUTToPath(const std::string& path, int size = kDefaultLUTSize);

    // The host's file services, for callers that read and write on the controller's behalf.
    host::FileServices& files() { return files_; }

    // ---- plain interface fields
    bool isLoading() const { return isLoading_; }
    bool isExporting() const { return isExporting_; }
    std::string compareMode = "off"; // "off" or "split"
    double splitPosition = 0.5;
    bool showOriginal = false;
    bool showExportSheet = false;
    bool showInspector = true;
    bool showSidebar = true;
    bool dropHover = false;

signals:
    void changed();

private:
    PhotoSession* findSession(const std::string& id);
    PhotoSession* activeSession();
    void openNext(std::shared_ptr<struct OpenJob> job);
    void finishOpen(std::shared_ptr<struct OpenJob> job);
    void addSession(PhotoSources sources, const FileRef& file, std::vector<std::unique_ptr<PhotoSession>>& into);
    void activate(PhotoSession& session, bool develop);
    void refreshFilmstrip();
    void refreshThumbnail(PhotoSession& session);
    void disposeSession(PhotoSession& session);
    void stateDidChange();
    void cancelCommit();
    void updateUndoFlags(bool pending);
    void applyHistory();
    void renderPresetThumbnails(const std::string& sessionID, std::size_t next);
    void offerApply(const PhotoSession& source);
    void clearBannerTimer();
    void exportNextInBatch(std::shared_ptr<BatchExport> job);
    void exportSessionToPath(const PhotoSession& session, const std::string& path, const EditState& state,
                             const ExportRequest& request, std::function<void(std::optional<std::string> error)> done);
    void loadLuts(std::shared_ptr<std::vector<std::string>> paths, std::size_t i, std::function<void()> done);
    void runDetail(quint64 generation, SharedEditState state, VisiblePart visible);
    void withDetailSource(PhotoSession& session, std::function<void()> then);
    template <class T, class Ok, class Fail>
    void whenDone(QFuture<T> future, Ok ok, Fail fail);

    std::unique_ptr<Renderer> renderer_;
    std::optional<std::string> error_;
    std::shared_ptr<FrameClock> frameClock_;
    std::shared_ptr<Dialogs> dialogs_;
    host::FileServices files_;
    QThreadPool workers_;

    quint64 version_ = 0;
    std::vector<std::unique_ptr<PhotoSession>> sessions_;
    std::vector<FilmstripEntry> filmstrip_;
    std::string activeID_;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
    bool isLoading_ = false;
    bool isExporting_ = false;

    SharedEditState state_;
    std::optional<std::string> selectedLayerID_;
    EditHistory history_;
    bool applyingHistory_ = false;
    bool canUndo_ = false;
    bool canRedo_ = false;
    QTimer commitTimer_;

    SharedBitmap previewImage_;
    SharedBitmap originalImage_;
    std::optional<Histogram> histogram_;
    bool renderQueued_ = false;
    quint64 sweepToken_ = 0;
    quint64 developToken_ = 0;
    std::optional<std::string> developID_;

    std::optional<std::string> toast_;
    QTimer toastTimer_;
    std::optional<ApplyBanner> applyBanner_;
    QTimer bannerTimer_;
    LookThumbnails presetThumbnails_;
    std::optional<EditState> clipboard_;
    std::optional<EyedropperRequest> eyedropper_;
    int activeBasicTab_ = 0;
    bool isCropping_ = false;

    double zoom_ = 1;
    ViewPoint pan_;
    std::optional<Spring> viewAnimation_;
    quint64 viewAnimationToken_ = 0;
    ViewSize viewSize_;
    ViewSize fitSize_;
    double devicePixelRatio_ = 1;
    std::optional<DetailPatch> detail_;
    quint64 detailGeneration_ = 0;

    QString toastText() const;
    QString errorText() const;
    QString fileNameText() const;
};

template <class T, class Ok, class Fail>
void EditorController::whenDone(QFuture<T> future, Ok ok, Fail fail)
{
    host::whenDone(std::move(future), this, std::move(ok), std::move(fail));
}

} // namespace brelo
