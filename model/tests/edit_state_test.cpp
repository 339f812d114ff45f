/*
 * Tests the in-memory edit model: what counts as an edit, when a crop is the identity, how two
 * states compare, how layers are made and named, and how a layer's params reset. States are built
 * from shared parts through share. Copies of an EditState therefore hold the same layer and basic
 * objects, and a change is made by sharing a modified copy. Tests that switch the current language
 * set it back to English afterwards, because later tests expect English names.
 */
#include "model/edit_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace brelo;

namespace {

// Builds a state with count fresh curves layers, plus basic settings in which only exposure may
// differ from the default.
EditState withLayers(int count, double exposure = 0)
{
    EditState s;
    for (int i = 0; i < count; ++i) s.layers.push_back(share(makeLayer(LayerKind::curves)));
    BasicSettings basic;
    basic.exposure = exposure;
    s.basic = share(basic);
    return s;
}

TEST(EditSummary, CountsLayersAndBasicInBothLanguages)
{
    // Only the crop differs here, so the summary must still report no adjustments.
    EditState cropped;
    cropped.crop.width = 0.5;
    struct Case {
        EditState state;
        Language language;
        std::string text;
    };
    // Layer counts use singular or plural wording. "Basic" is added after a middle dot only when
    // the basic settings differ from their defaults, and with zero layers only "Basic" appears.
    const Case cases[] = {
        {withLayers(1), Language::en, "1 adjustment layer"},
        {withLayers(3, 0.5), Language::en, "3 adjustment layers · Basic"},
        {withLayers(0, 0.5), Language::en, "Basic"},
        {defaultEditState(), Language::en, "No adjustments"},
        {cropped, Language::en, "No adjustments"},
        {withLayers(3, 0.5), Language::zh, "3 个调整图层 · 基础调整"},
        {defaultEditState(), Language::zh, "无调整"},
    };
    for (const auto& c : cases) {
        setCurrentLanguage(c.language);
        EXPECT_EQ(editSummary(c.state), c.text);
    }
    // Restores English for the tests that follow.
    setCurrentLanguage(Language::en);
}

TEST(EditState, UneditedNeedsNoLayersDefaultBasicAndIdentityCrop)
{
    EXPECT_TRUE(isUnedited(defaultEditState()));
    EditState hidden = withLayers(1);
    // The layer is copied, changed and shared again, so the shared original is left unmodified.
    AdjustmentLayer layer = *hidden.layers[0];
    layer.visible = false;
    hidden.layers[0] = share(layer);
    EXPECT_FALSE(isUnedited(hidden)); // a hidden layer still counts as an edit
    EXPECT_FALSE(isUnedited(withLayers(0, 0.1)));
    EditState turned;
    turned.crop.quarterTurns = 4;
    // Four quarter turns return the image to its start, so this crop still counts as unedited.
    EXPECT_TRUE(isUnedited(turned));
}

TEST(EditState, IdentityCropTolerances)
{
    // Returns a default crop with one change applied, so each case differs from the identity in a
    // single field.
    const auto crop = [](auto change) {
        CropTransform c;
        change(c);
        return c;
    };
    // A missing crop counts as the identity.
    EXPECT_TRUE(isIdentityCrop(nullptr));
    // The cases put the position tolerance between 0.00005 and 0.0002 (the height case), and the
    // straighten tolerance between 0.0009 and 0.001.
    EXPECT_TRUE(isIdentityCrop(crop([](CropTransform& c) { c.x = 0.00005; })));
    EXPECT_TRUE(isIdentityCrop(crop([](CropTransform& c) { c.straighten = 0.0009; })));
    EXPECT_FALSE(isIdentityCrop(crop([](CropTransform& c) { c.straighten = 0.001; })));
    // Turns are taken modulo four, so -8 is the identity while -1 is not.
    EXPECT_TRUE(isIdentityCrop(crop([](CropTransform& c) { c.quarterTurns = -8; })));
    EXPECT_FALSE(isIdentityCrop(crop([](CropTransform& c) { c.quarterTurns = -1; })));
    EXPECT_FALSE(isIdentityCrop(crop([](CropTransform& c) { c.flipH = true; })));
    EXPECT_FALSE(isIdentityCrop(crop([](CropTransform& c) { c.height = 0.9998; })));
}

TEST(DeepEqual, ComparesStructureNotIdentity)
{
    const EditState a = withLayers(2);
    EditState b = a; // shares every part
    EXPECT_TRUE(deepEqual(a, b));

    AdjustmentLayer changed = *a.layers[1];
    changed.params.hsl.saturation[7] = 1;
    b.layers[1] = share(changed);
    EXPECT_FALSE(deepEqual(a, b));
    // Setting the value back and sharing a new object makes the states equal again, so the
    // comparison is by content.
    changed.params.hsl.saturation[7] = 0;
    b.layers[1] = share(changed); // a new object with equal content
    EXPECT_TRUE(deepEqual(a, b));

    EditState shorter = a;
    shorter.layers.pop_back();
    // A different layer count makes the states unequal.
    EXPECT_FALSE(deepEqual(a, shorter));
}

TEST(DeepEqual, NaNIsNeverEqualUnlessTheSameObject)
{
    BasicSettings basic;
    // NaN compares unequal to itself, so two separate objects holding it differ.
    basic.contrast = std::numeric_limits<double>::quiet_NaN();
    EditState a;
    a.basic = share(basic);
    EditState b;
    b.basic = share(basic);
    EXPECT_FALSE(deepEqual(a, b));
    // A state compared with itself is equal even with NaN inside, so shared objects count as equal
    // without their values being compared.
    EXPECT_TRUE(deepEqual(a, a));
}

TEST(DeepEqual, AnotherKindsRecordCountsEvenThoughItHasNoEffect)
{
    const EditState a = withLayers(1);
    EditState b = a;
    AdjustmentLayer layer = *a.layers[0];
    // The levels record of a curves layer is changed. It has no effect on a curves layer, yet it
    // still makes the states unequal.
    layer.params.levels.master.gamma = 1.2;
    b.layers[0] = share(layer);
    EXPECT_FALSE(deepEqual(a, b));
}

TEST(Layers, MakeLayerNamesInTheCurrentLanguageAndKeepsIt)
{
    setCurrentLanguage(Language::zh);
    // The name is fixed at creation, in the current language. Switching back to English does not
    // rename the layer, while layerKindName follows the new language.
    const AdjustmentLayer layer = makeLayer(LayerKind::hdrToning);
    setCurrentLanguage(Language::en);
    EXPECT_EQ(layer.name, "HDR 色调");
    EXPECT_EQ(layerKindName(LayerKind::hdrToning), "HDR Toning");
    EXPECT_EQ(layer.opacity, 100);
    EXPECT_EQ(layer.blendMode, BlendMode::normal);
    // Each call generates a new layer id and new gradient stop ids.
    EXPECT_NE(makeLayer(LayerKind::curves).id, makeLayer(LayerKind::curves).id);
    EXPECT_NE(layer.params.gradientMap.stops[0].id, makeLayer(LayerKind::gradientMap).params.gradientMap.stops[0].id);
}

TEST(Layers, VocabulariesAndCodes)
{
    EXPECT_EQ(layerKindFromId("hueSaturation"), LayerKind::hueSaturation);
    // Kind ids are case-sensitive.
    EXPECT_EQ(layerKindFromId("HueSaturation"), std::nullopt);
    EXPECT_EQ(layerKindInfo(LayerKind::hsl).shaderCode, 7);
    EXPECT_EQ(layerKindBadge(LayerKind::hueSaturation), "HUE · SAT");
    EXPECT_TRUE(isSpatialKind(LayerKind::shadowsHighlights));
    EXPECT_FALSE(isSpatialKind(LayerKind::equalize));
    EXPECT_EQ(blendModeIndex("luminosity"), 11);
    // An unknown blend mode name and a missing one both map to index 0.
    EXPECT_EQ(blendModeIndex("dissolve"), 0);
    EXPECT_EQ(blendModeIndex(std::nullopt), 0);
    setCurrentLanguage(Language::zh);
    EXPECT_EQ(blendModeName(BlendMode::softLight), "柔光");
    EXPECT_EQ(hslBandNames()[4], "浅绿");
    EXPECT_EQ(blackWhiteWeightNames().size(), 6u);
    setCurrentLanguage(Language::en);
    EXPECT_EQ(selectiveColorGroupNames()[7], "Neutrals");
}

TEST(ResetLayerParams, ResetsOnlyTheOwnRecordAndKeepsChosenData)
{
    AdjustmentLayer replace = makeLayer(LayerKind::replaceColor);
    replace.params.replaceColor.target = {0.1, 0.2, 0.3};
    replace.params.replaceColor.fuzziness = 90;
    replace.params.replaceColor.hue = 40;
    replace.params.curves.rgb = {{0, 0.5}, {1, 1}};
    replace.opacity = 40;
    // A reset restores only the record for the layer's own kind. Other records, the opacity and
    // the id stay as they were.
    const AdjustmentLayer r = resetLayerParams(replace);
    // The chosen target colour survives the reset, while the sliders return to their defaults:
    // fuzziness 40 and hue 0.
    EXPECT_EQ(r.params.replaceColor.target, (RGBColor{0.1, 0.2, 0.3}));
    EXPECT_EQ(r.params.replaceColor.fuzziness, 40);
    EXPECT_EQ(r.params.replaceColor.hue, 0);
    EXPECT_EQ(r.params.curves.rgb, replace.params.curves.rgb);
    EXPECT_EQ(r.opacity, 40);
    EXPECT_EQ(r.id, replace.id);

    AdjustmentLayer lut = makeLayer(LayerKind::lut);
    lut.params.lut = {"/x.cube", "x", 30};
    // The chosen file path and display name are kept, and only intensity returns to 100.
    EXPECT_EQ(resetLayerParams(lut).params.lut, (LutParams{"/x.cube", "x", 100}));

    AdjustmentLayer match = makeLayer(LayerKind::matchColor);
    match.params.matchColor = {"ref", ColorStats{}, ColorStats{}, 50, 60, 10, true};
    // The reference name and both colour statistics are kept, and the other values take their
    // defaults.
    EXPECT_EQ(resetLayerParams(match).params.matchColor, (MatchColorParams{"ref", ColorStats{}, ColorStats{}}));

    AdjustmentLayer equalize = makeLayer(LayerKind::equalize);
    equalize.params.equalize.curve = {0.5, 1};
    // The equalize curve is kept unchanged.
    EXPECT_EQ(resetLayerParams(equalize).params.equalize.curve, equalize.params.equalize.curve);

    AdjustmentLayer gradient = makeLayer(LayerKind::gradientMap);
    gradient.params.gradientMap.reverse = true;
    const AdjustmentLayer g = resetLayerParams(gradient);
    EXPECT_FALSE(g.params.gradientMap.reverse);
    // Resetting a gradient map builds new default stops, each with a new id.
    EXPECT_NE(g.params.gradientMap.stops[0].id, gradient.params.gradientMap.stops[0].id);
}

} // namespace
