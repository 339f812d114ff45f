// The controller driven like the window drives it: real renderer (llvmpipe), real
// files from the shared test media, an event loop for its timers.
#include "editor/editor_controller.h"

#include "model/error.h"
#include "model/preset_file.h"

#include "event_loop.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>

using namespace brelo;
using namespace brelo::testing;
namespace fs = std::filesystem;

namespace {

// Frames fire only when the test says so, so renders can be counted.
class ManualFrameClock : public FrameClock {
public:
    // Queues the callback instead of scheduling it, so nothing renders until fire.
    void requestFrame(std::function<void()> onFrame) override { pending.push_back(std::move(onFrame)); }
    void fire()
    {
        // The queue is swapped out before the callbacks run, so a frame requested during one goes
        // into the next fire.
        for (auto& f : std::exchange(pending, {})) f();
    }
    std::vector<std::function<void()>> pending;
};

// Dialogs answered from a script, in order; an empty script cancels.
class ScriptedDialogs : public Dialogs {
public:
    // Consumed front first, one answer per dialog shown.
    std::deque<std::string> answers;

    void chooseOpenFiles(const std::string&, std::function<void(std::vector<FileRef>)> done) override
    {
        // An empty script hands back an empty list, which is how a cancel looks.
        done(answers.empty() ? std::vector<FileRef>{} : std::vector<FileRef>{fileRefOf(next())});
    }
    void chooseFile(const std::vector<std::string>&, const std::string&, std::function<void(std::optional<FileRef>)> done) override
    {
        done(answers.empty() ? std::nullopt : std::optional<FileRef>(fileRefOf(next())));
    }
    void chooseSavePath(const std::string&, const std::string&, const std::string&,
                        std::function<void(std::optional<std::string>)> done) override
    {
        done(answers.empty() ? std::nullopt : std::optional<std::string>(next()));
    }
    void chooseFolder(const std::string&, std::function<void(std::optional<std::string>)> done) override
    {
        done(answers.empty() ? std::nullopt : std::optional<std::string>(next()));
    }

private:
    // Callers check for an empty script first; front on an empty deque is undefined.
    std::string next()
    {
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
};

const std::string kMedia = BRELO_MEDIA_DIR;
const std::string kSmall = kMedia + "/orientation/waterfall-orientation-1.jpg"; // 308 × 410
const std::string kTiff = kMedia + "/window-hibiscus-lzw.tif";                  // 768 × 512
const std::string kPng = kMedia + "/man-walking-16bit.png";                     // 290 × 442

class Controller : public ::testing::Test {
protected:
    // The directory is per process id, so parallel test runs do not share files.
    void SetUp() override
    {
        app();
        setCurrentLanguage(Language::en);
        dir = fs::temp_directory_path() / ("brelo-editor-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // No frame clock is passed here; RendersAreCoalescedPerFrame rebuilds the controller with
        // a manual one.
        c = std::make_unique<EditorController>(nullptr, dialogs);
        // Without a renderer nothing below can work, so the controller's error text is shown and
        // the test stops.
        ASSERT_TRUE(c->renderer()) << c->error().value_or("");
    }
    void TearDown() override
    {
        // The controller goes first, before the directory it may be writing to is removed.
        c.reset();
        fs::remove_all(dir);
    }

    // Waits for the open callback and returns the ids of the sessions it made. Files that fail
    // simply give fewer ids.
    std::vector<std::string> open(const std::vector<std::string>& paths)
    {
        std::vector<FileRef> files;
        for (const auto& p : paths) files.push_back(fileRefOf(p));
        std::optional<std::vector<std::string>> ids;
        c->open(files, [&](std::vector<std::string> made) { ids = std::move(made); });
        EXPECT_TRUE(waitFor([&] { return ids.has_value(); }));
        return ids.value_or(std::vector<std::string>{});
    }

    std::string textFile(const std::string& name)
    {
        const std::string path = (dir / name).string();
        // A text file named like an image, used to make opening fail.
        std::ofstream(path) << "not a photo";
        return path;
    }

    void setExposure(double ev)
    {
        // Goes through the same setBasic mutator the sliders use, so pending-change and history
        // timing apply.
        c->setBasic([&](BasicSettings& b) { b.exposure = ev; });
    }

    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<EditorController> c;
    fs::path dir;
};

TEST_F(Controller, SliderChangesWithinTheIntervalMakeOneStep)
{
    open({kSmall});
    // Three changes 100 ms apart all fall within one commit interval.
    for (int i = 1; i <= 3; ++i) {
        setExposure(i * 0.1);
        wait(100);
    }
    // Undo is offered while the change is still pending, before any commit.
    EXPECT_TRUE(c->canUndo());
    // After the wait the interval has passed: the history holds the opened state plus one step,
    // carrying the last value 0.3.
    wait(400);
    EXPECT_EQ(c->history().entries.size(), 2u);
    EXPECT_DOUBLE_EQ(c->history().current().basic->exposure, 0.3);
}

TEST_F(Controller, UndoCommitsAPendingChangeFirstAndANewChangeDropsRedo)
{
    open({kSmall});
    setExposure(1);
    // Undo first commits the pending exposure 1, then steps back to 0, so the history holds 2
    // entries and redo is available.
    c->undo();
    EXPECT_EQ(c->state().basic->exposure, 0);
    EXPECT_TRUE(c->canRedo());
    EXPECT_EQ(c->history().entries.size(), 2u);
    // A new change drops the redo branch at once. Committing it replaces that branch, so the count
    // stays at 2.
    setExposure(2);
    EXPECT_FALSE(c->canRedo());
    c->commitHistory();
    EXPECT_EQ(c->history().entries.size(), 2u);
    EXPECT_EQ(c->history().current().basic->exposure, 2);
}

TEST_F(Controller, HistoryIsBoundedAndEqualStatesAreIgnored)
{
    open({kSmall});
    // 121 commits on top of the opened state would make 122 entries; the history keeps 120.
    for (int i = 1; i <= 121; ++i) {
        setExposure(i * 0.01);
        c->commitHistory();
    }
    EXPECT_EQ(c->history().entries.size(), 120u);
    const auto version = c->version();
    const auto shared = c->sharedState();
    // 1.21 equals the last committed value, so neither version nor shared state change.
    setExposure(1.21);
    EXPECT_EQ(c->version(), version);
    EXPECT_EQ(c->sharedState(), shared);
    EXPECT_FALSE(c->canRedo());
}

TEST_F(Controller, RendersAreCoalescedPerFrame)
{
    auto clock = std::make_shared<ManualFrameClock>();
    // The controller is rebuilt with the manual clock so frames can be counted.
    c = std::make_unique<EditorController>(clock, dialogs);
    open({kSmall});
    // Flushes the frame requested by opening, so the count below starts at zero.
    clock->fire();
    // Ten changes queue a single frame, not ten.
    for (int i = 1; i <= 10; ++i) setExposure(i * 0.05);
    EXPECT_EQ(clock->pending.size(), 1u);
    const SharedBitmap before = c->previewImage();
    clock->fire();
    // The one frame renders the latest state into a new preview bitmap.
    EXPECT_NE(c->previewImage(), before);
    EXPECT_TRUE(clock->pending.empty());
}

TEST_F(Controller, LayersAreNamedAndInsertedAboveTheSelection)
{
    open({kSmall});
    // Each new layer goes above the selection and becomes selected, so these three stack bottom to
    // top as added.
    c->addLayer(LayerKind::levels);
    c->addLayer(LayerKind::levels);
    c->addLayer(LayerKind::levels);
    const auto& layers = c->state().layers;
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[1]->name, "Levels 2");
    EXPECT_EQ(layers[2]->name, "Levels 3");
    c->selectLayer(layers[0]->id);
    // With the bottom layer selected, curves goes to index 1, above it, and is selected.
    c->addLayer(LayerKind::curves);
    EXPECT_EQ(c->state().layers[1]->kind, LayerKind::curves);
    EXPECT_EQ(c->selectedLayerID(), c->state().layers[1]->id);
    // Removes "Levels 2", now shifted to index 2.
    c->deleteLayer(c->state().layers[2]->id);
    EXPECT_EQ(c->state().layers[2]->name, "Levels 3"); // no renaming
}

TEST_F(Controller, PasteAppliesTheCropWithNewIds)
{
    const auto ids = open({kSmall, kTiff});
    c->switchTo(ids[0]);
    c->addLayer(LayerKind::curves);
    // The copy carries a curves layer and a half-width crop.
    c->setCrop([](CropTransform& crop) { crop.width = 0.5; });
    c->copyAdjustments();
    // The toast counts the adjustment layers copied.
    EXPECT_EQ(*c->toast(), "Adjustments copied · 1 adjustment layer");
    const std::string layerID = c->state().layers[0]->id;
    c->switchTo(ids[1]);
    c->pasteAdjustments();
    EXPECT_EQ(c->state().crop.width, 0.5);
    ASSERT_EQ(c->state().layers.size(), 1u);
    // The pasted layer gets a fresh id, so the two photos never share layer ids.
    EXPECT_NE(c->state().layers[0]->id, layerID);
}

TEST_F(Controller, ApplyToAllAddsOneStepToEachOtherPhoto)
{
    // The first opened photo is the active one, so the two others receive the edit.
    const auto ids = open({kSmall, kTiff, kPng});
    const SharedBitmap thumb = c->session(ids[1])->thumbnail;
    setExposure(1);
    c->applyCurrentToAll();
    EXPECT_EQ(*c->toast(), "Synced to all 2 photos");
    for (const auto& id : {ids[1], ids[2]}) {
        // Each other photo gains exactly one history step on top of its opened state.
        EXPECT_EQ(c->session(id)->history.entries.size(), 2u);
        EXPECT_EQ(c->session(id)->state.basic->exposure, 1);
    }
    // Its thumbnail is regenerated, so the shared bitmap differs.
    EXPECT_NE(c->session(ids[1])->thumbnail, thumb);
}

TEST_F(Controller, WhiteBalancePickIgnoresTheBalanceAlreadySet)
{
    open({kTiff});
    // Each pick starts a default eyedropper request and picks the same point.
    const auto pickAt = [&] {
        c->setEyedropper(EyedropperRequest{});
        c->pick(0.3, 0.6);
        return std::pair(c->state().basic->temperature, c->state().basic->tint);
    };
    const auto first = pickAt();
    // A strong balance is set and rendered before the second pick; an equal result shows the pick
    // measures without it.
    c->setBasic([](BasicSettings& b) { b.temperature = 60, b.tint = -40; });
    c->renderNow();
    EXPECT_EQ(pickAt(), first);
    // A pick ends the eyedropper.
    EXPECT_FALSE(c->eyedropper());
}

TEST_F(Controller, RecomputingEqualizeMakesTwoSteps)
{
    open({kSmall});
    // Renders first so the equalize layer has image data to build its curve from.
    c->renderNow();
    c->addLayer(LayerKind::equalize);
    // A new equalize layer comes with a 256-entry curve.
    EXPECT_EQ(c->state().layers[0]->params.equalize.curve.size(), 256u);
    c->commitHistory();
    const auto before = c->history().entries.size();
    c->recomputeEqualize(c->state().layers[0]->id);
    wait(800);
    // Recomputing adds two steps: one with the curve cleared, then one with the new curve.
    EXPECT_EQ(c->history().entries.size(), before + 2);
    EXPECT_TRUE(c->history().entries[before].layers[0]->params.equalize.curve.empty());
    EXPECT_EQ(c->state().layers[0]->params.equalize.curve.back(), 1);
}

TEST_F(Controller, OpenSkipsFailingFilesAndDevelopsTheFirstNew)
{
    const auto tokens = c->developToken();
    // The middle file fails and is skipped; the two real photos still open.
    const auto ids = open({kSmall, textFile("broken.jpg"), kPng});
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(c->activeID(), ids[0]);
    EXPECT_EQ(c->developID(), ids[0]);
    // The develop token moves once, for the first new photo only.
    EXPECT_EQ(c->developToken(), tokens + 1);
    // No toast, since at least one file opened.
    EXPECT_FALSE(c->toast());
    EXPECT_EQ(c->filmstrip().size(), 2u);
    // 308 is the width of the first, small JPEG.
    EXPECT_EQ(c->imageWidth(), 308);
}

TEST_F(Controller, WhenEveryFileFailsOneToastSaysWhy)
{
    EXPECT_TRUE(open({textFile("a.jpg"), textFile("b.png")}).empty());
    // When every file fails, a single toast explains it.
    EXPECT_EQ(*c->toast(), "Couldn't open this image");
    EXPECT_TRUE(open({textFile("c.jpg"), textFile("d.cr2")}).empty());
    // With a RAW extension in the set, the toast gives the RAW reason.
    EXPECT_EQ(*c->toast(), "Couldn't open this RAW file (the camera may not be supported yet)");
    EXPECT_FALSE(c->hasImage());
}

TEST_F(Controller, TheOfferFollowsOnlyAnEditedPhoto)
{
    const auto first = open({kSmall});
    open({kTiff});
    // No offer after leaving kSmall, which was never edited.
    EXPECT_FALSE(c->applyBanner());
    setExposure(0.5);
    // Leaving the edited TIFF for a new photo offers its edit, named by the TIFF and summarised as
    // "Basic".
    open({kPng});
    ASSERT_TRUE(c->applyBanner());
    EXPECT_EQ(c->applyBanner()->name, "window-hibiscus-lzw");
    EXPECT_EQ(c->applyBanner()->summary, "Basic");
    // Accepting copies exposure 0.5 and turns the banner into its applied form.
    c->acceptApply();
    EXPECT_EQ(c->state().basic->exposure, 0.5);
    EXPECT_EQ(c->applyBanner()->kind, ApplyBanner::Kind::applied);
    // Undoing the apply restores exposure 0 and removes the banner.
    c->undoApply();
    EXPECT_EQ(c->state().basic->exposure, 0);
    EXPECT_FALSE(c->applyBanner());
}

TEST_F(Controller, ClosingPicksTheRightNeighbourThenTheLastThenEmpty)
{
    const auto ids = open({kSmall, kTiff, kPng});
    c->switchTo(ids[1]);
    // Closing the active middle photo picks its right neighbour.
    c->closeSession(ids[1]);
    EXPECT_EQ(c->activeID(), ids[2]);
    // With no right neighbour left, the now-last photo is picked.
    c->closeSession(ids[2]);
    EXPECT_EQ(c->activeID(), ids[0]);
    setExposure(1);
    // Closing the last photo, even an edited one, leaves an empty, unedited state with no history
    // and no preview.
    c->closeSession(ids[0]);
    EXPECT_FALSE(c->hasImage());
    EXPECT_TRUE(isUnedited(c->state()));
    EXPECT_FALSE(c->canUndo());
    EXPECT_FALSE(c->canRedo());
    EXPECT_FALSE(c->previewImage());
}

TEST_F(Controller, LookThumbnailsArriveOneByOneAndStopOnClose)
{
    const auto ids = open({kSmall});
    // Look thumbnails are not ready at the moment open returns.
    EXPECT_TRUE(c->presetThumbnails().empty());
    ASSERT_TRUE(waitFor([&] { return !c->presetThumbnails().empty(); }, 2000));
    // They arrive one at a time, so fewer than all six appear at first.
    EXPECT_LT(c->presetThumbnails().size(), 6u);
    ASSERT_TRUE(waitFor([&] { return c->presetThumbnails().size() == 6; }, 2000));
    // Longer side 280 px: 308 × 280 / 410 ≈ 210.
    EXPECT_EQ(c->presetThumbnails().at("warmFilm")->width, 210); // the 280 px source, uncropped

    const auto second = open({kTiff});
    // Closes the second photo while its thumbnail chain is still running.
    wait(150);
    c->closeSession(second[0]);
    wait(300); // the chain finds its session gone and stops quietly
    EXPECT_EQ(c->activeID(), ids[0]);
}

TEST_F(Controller, APresetCarriesItsCropToAnotherPhoto)
{
    const auto ids = open({kSmall, kTiff});
    c->switchTo(ids[0]);
    c->setCrop([](CropTransform& crop) { crop.x = 0.1, crop.width = 0.6, crop.quarterTurns = 1; });
    const std::string preset = (dir / "cropped.json").string();
    // The scripted save dialog returns the preset path.
    dialogs->answers = {preset};
    c->savePreset();
    ASSERT_TRUE(waitFor([&] { return c->toast() == std::optional<std::string>("Preset saved"); }));

    c->switchTo(ids[1]);
    dialogs->answers = {preset};
    c->loadPreset();
    // The other photo takes the saved crop: one quarter turn and width 0.6.
    ASSERT_TRUE(waitFor([&] { return c->toast() == std::optional<std::string>("Preset applied"); }));
    EXPECT_EQ(c->state().crop.quarterTurns, 1);
    EXPECT_EQ(c->state().crop.width, 0.6);

    std::ofstream(dir / "bad.json") << "not json";
    dialogs->answers = {(dir / "bad.json").string()};
    // An unreadable file gives its own toast and leaves the crop as it was.
    c->loadPreset();
    ASSERT_TRUE(waitFor([&] { return c->toast() == std::optional<std::string>("Couldn't read this preset file"); }));
    EXPECT_EQ(c->state().crop.quarterTurns, 1);
}

TEST_F(Controller, ZoomAndPanLimits)
{
    open({kTiff}); // 768 wide
    // Fit scale 0.1: zoom is counted from fit, so 0.5 is raised to 1 and 100 is capped at
    // maxZoom(0.1) = 40.
    c->updateViewport({800, 600}, {76.8, 51.2});  // fit scale 0.1
    c->setZoom(0.5);
    EXPECT_EQ(c->zoom(), 1);
    c->setZoom(100);
    EXPECT_DOUBLE_EQ(c->zoom(), 40);

    c->updateViewport({800, 600}, {614.4, 409.6}); // fit scale 0.8
    c->zoomToFit();
    // Just above fit (1.04), toggling goes to 2. At 1.06 the view counts as zoomed in and toggles
    // back to fit, 1.
    c->setZoom(1.04);
    c->toggleActualSize();
    EXPECT_EQ(c->zoom(), 2);
    c->setZoom(1.06);
    c->toggleActualSize();
    EXPECT_EQ(c->zoom(), 1);

    c->updateViewport({800, 600}, {500, 300});
    // At zoom 2 the 500 px photo is 1000 px wide in an 800 px canvas, so a pan of 1000 is clamped
    // to 160.
    c->setView(2, c->clampedPan({1000, 0}, 2), std::nullopt);
    EXPECT_EQ(c->pan().x, 160);
}

TEST_F(Controller, DetailPatchesFollowTheViewAndTheEdit)
{
    open({kMedia + "/landscape-12mp-mountain-sunset.jpg"});
    c->renderNow();
    // Device pixel ratio 2 and zoom 4 on a photo fitted to the full canvas leave 0.25 of its width
    // visible.
    c->setDevicePixelRatio(2);
    c->updateViewport({1000, 667}, {1000, 667});
    c->setZoom(4);
    ASSERT_TRUE(waitFor([&] { return c->currentDetail() != nullptr; }));
    EXPECT_EQ(c->currentDetail()->image->width, 1068); // the visible 1068 source px at most
    EXPECT_NEAR(c->currentDetail()->rect.w, 0.25, 0.001);

    setExposure(0.3); // an edit invalidates the patch at once
    EXPECT_EQ(c->currentDetail(), nullptr);

    c->setCrop([](CropTransform& crop) { crop.width = 0.9; });
    c->renderNow();
    wait(400);
    EXPECT_EQ(c->currentDetail(), nullptr); // never with a crop

    c->resetCrop();
    c->renderNow();
    wait(100); // not yet: the view changes again before the patch is due
    c->setZoom(3);
    ASSERT_TRUE(waitFor([&] { return c->currentDetail() != nullptr; }));
    // At zoom 3 the patch covers 1/3 of the width.
    EXPECT_NEAR(c->currentDetail()->rect.w, 1.0 / 3, 0.001);
}

// A patch whose render or source load finishes after the view moved on never shows.
TEST_F(Controller, LateDetailPatchesAreDiscarded)
{
    open({kMedia + "/landscape-12mp-mountain-sunset.jpg"});
    c->renderNow();
    c->setDevicePixelRatio(2);
    c->updateViewport({1000, 667}, {1000, 667});
    int mismatches = 0;
    // Counts any shown patch whose width does not match 1/zoom at the moment of a change.
    QObject::connect(c.get(), &EditorController::changed, [&] {
        if (const DetailPatch* patch = c->currentDetail(); patch && std::abs(patch->rect.w - 1 / c->zoom()) > 0.001)
            ++mismatches;
    });
    c->setZoom(4);
    wait(200); // the large source is loading now
    // Zooming to 2.5 while the zoom-4 source loads. The only patch that may show is 1/2.5 = 0.4
    // wide.
    c->setZoom(2.5);
    ASSERT_TRUE(waitFor([&] { return c->currentDetail() != nullptr; }));
    wait(300);
    EXPECT_NEAR(c->currentDetail()->rect.w, 0.4, 0.001);
    EXPECT_EQ(mismatches, 0);
}

TEST_F(Controller, ExportsTheActivePhotoAndReportsFailuresByToast)
{
    // Exporting with no photo open throws instead of toasting.
    EXPECT_THROW(c->exportToPath((dir / "x.jpg").string(), {}), Error);
    open({kTiff});
    c->setCrop([](CropTransform& crop) { crop.quarterTurns = 1; });
    bool done = false;
    // One quarter turn: the 768 × 512 TIFF is written as 512 × 768.
    c->exportToPath((dir / "out.png").string(), {ExportFormat::png, 1, std::nullopt}, [&] { done = true; });
    EXPECT_TRUE(c->isExporting());
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(c->isExporting());
    EXPECT_EQ(*c->toast(), "Exported");
    const QImage written(QString::fromStdString((dir / "out.png").string()));
    EXPECT_EQ(written.width(), 512); // turned
    EXPECT_EQ(written.height(), 768);

    done = false;
    // A missing directory still calls done and reports the failure in the toast.
    c->exportToPath((dir / "missing" / "out.jpg").string(), {}, [&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(c->toast()->rfind("Export failed: ", 0), 0u) << *c->toast();
}

TEST_F(Controller, BatchExportNamesEachPhotoOnce)
{
    // The same file twice makes the second name take a -2 suffix.
    open({kSmall, kSmall, kPng});
    std::optional<std::vector<std::string>> paths;
    // Third option 200: the 290 × 442 PNG is written with its longer side, the height, at 200.
    c->exportAllToDirectory(dir.string() + "/", {ExportFormat::jpeg, 0.9, 200},
                            [&](std::vector<std::string> written, std::optional<std::string> error) {
                                EXPECT_FALSE(error);
                                paths = std::move(written);
                            });
    ASSERT_TRUE(waitFor([&] { return paths.has_value(); }));
    const std::string base = dir.string() + "/";
    EXPECT_EQ(*paths, (std::vector<std::string>{base + "waterfall-orientation-1-Brelo.jpg",
                                                base + "waterfall-orientation-1-Brelo-2.jpg",
                                                base + "man-walking-16bit-Brelo.jpg"}));
    EXPECT_EQ(*c->toast(), "Batch exported 3 photos");
    EXPECT_EQ(QImage(QString::fromStdString(paths->back())).height(), 200);
}

TEST_F(Controller, BakesTheLiveEditIntoALut)
{
    // Works with no photo open. Size 2 gives a LUT of 2³ entries.
    c->exportLUTToPath((dir / "plain.cube").string(), 2);
    EXPECT_EQ(*c->toast(), "LUT exported");
    std::ifstream lut(dir / "plain.cube");
    std::string line;
    // Reads up to the sixth line, the first table entry, which is black for an unedited state.
    for (int i = 0; i < 6; ++i) std::getline(lut, line);
    EXPECT_EQ(line, "0.000000 0.000000 0.000000");
    // An unwritable path both throws and toasts.
    EXPECT_THROW(c->exportLUTToPath((dir / "nowhere" / "x.cube").string()), Error);
    EXPECT_EQ(c->toast()->rfind("Export failed: ", 0), 0u);
}

} // namespace
