// The controller's pure parts: history, layer-stack edits, view maths.
#include "editor/edit_history.h"
#include "editor/layer_ops.h"
#include "editor/view_math.h"

#include <gtest/gtest.h>

using namespace brelo;

namespace {

// A state with only a basic exposure set, enough to make states differ.
EditState withExposure(double ev)
{
    EditState s;
    BasicSettings b;
    b.exposure = ev;
    s.basic = share(b);
    return s;
}

TEST(EditHistory, CommitSkipsEqualStatesAndDropsTheRedoBranch)
{
    EditHistory h;
    // A fresh history already holds the default state, so committing an equal one returns false.
    EXPECT_FALSE(h.commit(EditState{}));
    EXPECT_TRUE(h.commit(withExposure(1)));
    EXPECT_TRUE(h.commit(withExposure(2)));
    // Setting index back to 1 acts as an undo, leaving the exposure-2 entry as the redo branch.
    h.index = 1;
    EXPECT_TRUE(h.canStepForward());
    // Committing drops that branch: the entries are default, 1, 3.
    EXPECT_TRUE(h.commit(withExposure(3)));
    EXPECT_EQ(h.entries.size(), 3u);
    EXPECT_EQ(h.current().basic->exposure, 3);
    EXPECT_FALSE(h.canStepForward());
}

TEST(EditHistory, KeepsAtMost120Entries)
{
    EditHistory h;
    // 121 commits plus the initial default make 122. The oldest two, default and exposure 1, are
    // dropped, so the front is 2 and index 119 is the last entry.
    for (int i = 1; i <= 121; ++i) h.commit(withExposure(i));
    EXPECT_EQ(h.entries.size(), 120u);
    EXPECT_EQ(h.index, 119u);
    EXPECT_EQ(h.entries.front().basic->exposure, 2);
}

// A stack of layers plus their ids in the same order, index 0 at the bottom.
struct Stack {
    EditState state;
    std::vector<std::string> ids;
};

Stack stackOf(std::initializer_list<LayerKind> kinds)
{
    Stack s;
    for (const auto kind : kinds) {
        AdjustmentLayer l = makeLayer(kind);
        s.ids.push_back(l.id);
        s.state.layers.push_back(share(l));
    }
    return s;
}

std::vector<std::string> idsOf(const EditState& s)
{
    std::vector<std::string> ids;
    for (const auto& l : s.layers) ids.push_back(l->id);
    return ids;
}

TEST(LayerOps, NewLayersAreNumberedPerKind)
{
    setCurrentLanguage(Language::en);
    EditState s = stackOf({LayerKind::levels, LayerKind::curves}).state;
    EXPECT_EQ(newLayerName(s, LayerKind::hsl), "HSL Mixer");
    // The first layer of a kind takes the plain name; the next one is numbered with the count of
    // that kind plus one.
    EXPECT_EQ(newLayerName(s, LayerKind::levels), "Levels 2");
    s.layers.push_back(share(makeLayer(LayerKind::levels)));
    EXPECT_EQ(newLayerName(s, LayerKind::levels), "Levels 3");
}

TEST(LayerOps, AddGoesAboveTheSelectionOrOnTop)
{
    const Stack s = stackOf({LayerKind::curves, LayerKind::levels});
    const AdjustmentLayer fresh = makeLayer(LayerKind::invert);
    // With no selection the layer goes on top; with ids[0] selected it goes directly above it.
    const LayerEdit top = addLayer(s.state, std::nullopt, fresh);
    EXPECT_EQ(idsOf(top.state), (std::vector<std::string>{s.ids[0], s.ids[1], fresh.id}));
    EXPECT_EQ(top.selection, fresh.id);
    const LayerEdit above = addLayer(s.state, s.ids[0], fresh);
    EXPECT_EQ(idsOf(above.state), (std::vector<std::string>{s.ids[0], fresh.id, s.ids[1]}));
}

TEST(LayerOps, DeleteMovesTheSelectionDown)
{
    const Stack s = stackOf({LayerKind::curves, LayerKind::levels, LayerKind::hsl});
    EXPECT_EQ(deleteLayer(s.state, s.ids[0], s.ids[0]).selection, s.ids[1]); // bottom: the new bottom
    EXPECT_EQ(deleteLayer(s.state, s.ids[2], s.ids[2]).selection, s.ids[1]); // the one below
    EXPECT_EQ(deleteLayer(s.state, s.ids[1], s.ids[2]).selection, s.ids[1]); // another stays selected
    const Stack one = stackOf({LayerKind::curves});
    // Deleting the only layer leaves no selection.
    EXPECT_EQ(deleteLayer(one.state, one.ids[0], one.ids[0]).selection, std::nullopt);
    EXPECT_TRUE(deleteLayer(one.state, one.ids[0], one.ids[0]).state.layers.empty());
}

TEST(LayerOps, DuplicateSitsAboveWithANewIdAndName)
{
    setCurrentLanguage(Language::en);
    const Stack s = stackOf({LayerKind::curves, LayerKind::levels});
    // The copy sits directly above its source and is selected, with equal params but a new id and
    // a "copy" name.
    const LayerEdit d = duplicateLayer(s.state, std::nullopt, s.ids[0]);
    ASSERT_EQ(d.state.layers.size(), 3u);
    EXPECT_EQ(d.state.layers[1]->name, "Curves copy");
    EXPECT_NE(d.state.layers[1]->id, s.ids[0]);
    EXPECT_EQ(d.selection, d.state.layers[1]->id);
    EXPECT_EQ(d.state.layers[1]->params, s.state.layers[0]->params);
}

TEST(LayerOps, MovingPastTheEndsChangesNothing)
{
    const Stack s = stackOf({LayerKind::curves, LayerKind::levels});
    // true moves up. The top layer up, or the bottom layer down, returns an equal state.
    EXPECT_TRUE(deepEqual(moveLayer(s.state, s.ids[1], true), s.state));
    EXPECT_TRUE(deepEqual(moveLayer(s.state, s.ids[0], false), s.state));
    EXPECT_EQ(idsOf(moveLayer(s.state, s.ids[0], true)), (std::vector<std::string>{s.ids[1], s.ids[0]}));
}

TEST(LayerOps, ReorderCountsFromTheTop)
{
    const Stack s = stackOf({LayerKind::curves, LayerKind::levels, LayerKind::hsl});
    // Display order: hsl, levels, curves. Moving the top row to the bottom.
    EXPECT_EQ(idsOf(reorderDisplay(s.state, 0, 2)), (std::vector<std::string>{s.ids[2], s.ids[0], s.ids[1]}));
}

TEST(LayerOps, NewLayerIdsEverywhere)
{
    const Stack s = stackOf({LayerKind::curves, LayerKind::levels});
    const EditState copy = withNewLayerIds(s.state);
    EXPECT_NE(copy.layers[0]->id, s.ids[0]);
    EXPECT_NE(copy.layers[1]->id, s.ids[1]);
    EXPECT_EQ(copy.layers[1]->kind, LayerKind::levels);
}

TEST(ViewMath, ZoomLimitsAndPanClamp)
{
    // maxZoom(0.1) = 40 and maxZoom(2) = 4.
    EXPECT_EQ(maxZoom(0.1), 40);
    EXPECT_EQ(maxZoom(2), 4);
    // A 1000 px wide photo on screen in an 800 px canvas pans ±160 px.
    const ViewPoint p = clampedPan({500, -500}, 2, {500, 300}, {800, 600});
    EXPECT_EQ(p.x, 160);
    EXPECT_EQ(p.y, -60);
    // Zooming from 1 to 2 about a point 100 px right of centre keeps it fixed: 100 − (100 − 0) × 2
    // = −100.
    const ViewPoint anchored = panAbout({100, 0}, {0, 0}, 1, 2);
    EXPECT_EQ(anchored.x, -100);
}

TEST(ViewMath, DetailRenderOfTheVisiblePart)
{
    // Zoom 4 on a photo fitted at 1000 × 667 in a 1000 × 667 canvas, centred.
    const auto visible = visiblePart({1000, 667}, {1000, 667}, 4, {0, 0}, 2);
    ASSERT_TRUE(visible);
    // A quarter of the width is visible at zoom 4, centred: x = (1 − 0.25)/2 = 0.375. 1000 screen
    // px at ratio 2 make 2000 device px.
    EXPECT_DOUBLE_EQ(visible->fraction.x, 0.375);
    EXPECT_DOUBLE_EQ(visible->fraction.w, 0.25);
    EXPECT_DOUBLE_EQ(visible->devicePixels, 2000);
    const auto plan = detailRender(*visible, 6000, 4000);
    ASSERT_TRUE(plan);
    // On a 6000 px source: 0.375 × 6000 = 2250 and 0.25 × 6000 = 1500. The source rect starts 180
    // px earlier to give a margin.
    EXPECT_EQ(plan->shown.x, 2250);
    EXPECT_EQ(plan->shown.w, 1500);
    EXPECT_EQ(plan->source.x, 2250 - 180);
    EXPECT_EQ(plan->outWidth, 1500); // never more pixels than the source has
    // Panned 5000 px, the photo is off screen, so nothing is visible.
    EXPECT_FALSE(visiblePart({1000, 667}, {1000, 667}, 4, {5000, 0}, 1));
}

} // namespace
