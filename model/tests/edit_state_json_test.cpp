/*
 * Tests the JSON form of an edit. toJson writes every field in a fixed order. normalizeEditState
 * reads any parsed JSON back into a complete EditState, and the preset-file functions wrap both
 * steps as text. The normalize tests feed hand-written documents and check, field by field, which
 * values are kept and which fall back to defaults. Reading the written form back must give an
 * equal state, and member order in the source has no effect on equality. Default layer names
 * depend on the current language, so the fixtures switch it to English first.
 */
#include "model/edit_state_json.h"
#include "model/error.h"
#include "model/preset_file.h"

#include <gtest/gtest.h>

#include <regex>

using namespace brelo;

namespace {

// Fixture for tests whose expectations include default layer names such as "Curves" or "Levels",
// which come from the current language.
class EnglishTest : public ::testing::Test {
protected:
    // The language is a setting shared across tests, so each test sets it instead of relying on
    // whichever test ran before.
    void SetUp() override { setCurrentLanguage(Language::en); }
};

using JsonForm = EnglishTest;
using Normalize = EnglishTest;

// Collects member names in the object's iteration order, so a test can compare the written order
// against an expected list.
std::vector<std::string> keys(const OrderedJson& object)
{
    std::vector<std::string> out;
    for (const auto& [key, value] : object.items()) out.push_back(key);
    return out;
}

// Parses the text and normalizes it in one step. The input need not be an object, which the
// non-object cases rely on.
EditState normalize(const char* text) { return normalizeEditState(Json::parse(text)); }

TEST_F(JsonForm, FreshCurvesLayerHasEveryFieldAndRecordInOrder)
{
    // A layer carries a record for every kind, not just its own. A fresh curves layer therefore
    // writes all 22 params records, next to the 25 basic settings and the eight crop fields.
    EditState state;
    state.layers.push_back(share(makeLayer(LayerKind::curves)));
    const OrderedJson json = toJson(state);

    EXPECT_EQ(keys(json), (std::vector<std::string>{"basic", "layers", "crop"}));
    EXPECT_EQ(keys(json["crop"]), (std::vector<std::string>{"x", "y", "width", "height", "straighten",
                                                             "quarterTurns", "flipH", "flipV"}));
    EXPECT_EQ(json["basic"].size(), 25u);
    EXPECT_EQ(keys(json["basic"]).front(), "temperature");
    EXPECT_EQ(keys(json["basic"]).back(), "blueSaturation");
    // A dump of 25 rather than 25.0 shows that whole-number defaults are written as integers.
    EXPECT_EQ(json["basic"]["grainSize"].dump(), "25");

    const OrderedJson& layer = json["layers"][0];
    EXPECT_EQ(keys(layer), (std::vector<std::string>{"id", "kind", "name", "visible", "opacity", "blendMode", "params"}));
    // The id must be a lowercase version-4 UUID: 36 characters, with the version digit 4 and a
    // variant digit of 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(layer["id"].get<std::string>(),
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    EXPECT_EQ(layer["kind"], "curves");
    EXPECT_EQ(layer["name"], "Curves");
    EXPECT_EQ(layer["visible"], true);
    EXPECT_EQ(layer["opacity"].dump(), "100"); // an integer, not 100.0
    EXPECT_EQ(layer["blendMode"], "normal");
    EXPECT_EQ(keys(layer["params"]),
              (std::vector<std::string>{"curves", "levels", "brightnessContrast", "exposure", "vibrance", "hueSaturation",
                                        "hsl", "colorBalance", "selectiveColor", "channelMixer", "blackWhite",
                                        "photoFilter", "gradientMap", "colorGrading", "posterize", "threshold", "lut",
                                        "shadowsHighlights", "hdrToning", "matchColor", "replaceColor", "equalize"}));

    const OrderedJson& p = layer["params"];
    // These are spot checks on nested defaults. The identity curve is its two end points, levels
    // span 0..255 with gamma 1, and selective colour has nine groups of four values.
    EXPECT_EQ(p["curves"]["rgb"].dump(), R"([{"x":0,"y":0},{"x":1,"y":1}])");
    EXPECT_EQ(p["levels"]["master"].dump(), R"({"inBlack":0,"inWhite":255,"gamma":1,"outBlack":0,"outWhite":255})");
    EXPECT_EQ(p["selectiveColor"]["groups"].size(), 9u);
    EXPECT_EQ(p["selectiveColor"]["groups"][8].dump(), "[0,0,0,0]");
    EXPECT_EQ(p["channelMixer"]["gray"].dump(), "[40,40,20,0]");
    EXPECT_EQ(p["photoFilter"]["color"]["r"].get<double>(), 236.0 / 255);
    // An unset LUT path and an unset match reference are written as null instead of being left
    // out, so each record keeps its full key list.
    EXPECT_EQ(p["lut"].dump(), R"({"path":null,"displayName":"","intensity":100})");
    EXPECT_EQ(p["matchColor"]["reference"], nullptr);
    EXPECT_EQ(p["gradientMap"]["stops"][1]["position"], 1);
    EXPECT_EQ(p["equalize"].dump(), R"({"curve":[]})");
}

TEST_F(JsonForm, NormalizingTheWrittenFormGivesAnEqualValue)
{
    EditState state;
    AdjustmentLayer layer = makeLayer(LayerKind::gradientMap);
    // Non-default values in nested and optional members, a second layer and a changed crop make
    // the round trip cover more than the defaults.
    layer.params.matchColor.reference = ColorStats{{0.5, 0.1, -0.1}, {0.2, 0.05, 0.04}};
    layer.params.lut.path = "/tmp/a.cube";
    layer.params.hsl.hue[3] = 12.5;
    layer.blendMode = BlendMode::softLight;
    state.layers = {share(makeLayer(LayerKind::curves)), share(layer)};
    BasicSettings basic;
    basic.exposure = 0.35;
    state.basic = share(basic);
    state.crop.quarterTurns = 3;
    state.crop.flipV = true;

    // The state goes through dump and parse, so the comparison sees what a file would hold. The
    // next line repeats this through the preset text functions.
    const EditState back = normalizeEditState(Json::parse(toJson(state).dump()));
    EXPECT_EQ(back, state);
    EXPECT_EQ(readPresetText(presetFileText(state)), state);
}

TEST_F(Normalize, EmptyObjectAndNonObjectsGiveTheDefaultEdit)
{
    // Each input is either not an object or has members of the wrong type. Every one must give the
    // default edit rather than fail.
    for (const char* text : {"{}", "null", "[]", "42", R"({"layers": "nope", "basic": 3})"}) {
        const EditState s = normalize(text);
        EXPECT_EQ(s, defaultEditState()) << text;
        EXPECT_TRUE(isUnedited(s)) << text;
    }
}

TEST_F(Normalize, UnknownKindsAreDroppedKeepingTheOrderOfTheRest)
{
    // Entries with an unknown or missing kind, and entries that are not objects, are skipped. The
    // remaining entries keep their relative order, here a then d.
    const EditState s = normalize(R"({"layers":[{"kind":"curves","id":"a"},{"kind":"curvez","id":"b"},
        {"id":"c"},7,{"kind":"invert","id":"d"}]})");
    ASSERT_EQ(s.layers.size(), 2u);
    EXPECT_EQ(s.layers[0]->id, "a");
    EXPECT_EQ(s.layers[1]->id, "d");
    EXPECT_EQ(s.layers[1]->kind, LayerKind::invert);
}

TEST_F(Normalize, LayerFieldsFallBackOneByOne)
{
    // Each member is checked on its own. In the first layer every value is bad or mistyped: an
    // unknown blend mode, opacity as text, visible as a number, a numeric id and a null name. In
    // the second layer every value is usable.
    const EditState s = normalize(R"({"layers":[
        {"kind":"levels","blendMode":"dissolve","opacity":"50","visible":0,"id":12,"name":null,"extra":1},
        {"kind":"levels","blendMode":"screen","opacity":-3,"visible":false,"id":"x","name":"Mine"}]})");
    ASSERT_EQ(s.layers.size(), 2u);
    const AdjustmentLayer& a = *s.layers[0];
    EXPECT_EQ(a.blendMode, BlendMode::normal);
    // The text "50" is not taken as a number, so opacity stays at its default of 100.
    EXPECT_EQ(a.opacity, 100);
    // The value 0 is a number, not a boolean, so the default true is kept.
    EXPECT_TRUE(a.visible);
    // A numeric id is replaced by a newly generated 36-character id.
    EXPECT_EQ(a.id.size(), 36u);
    // A null name falls back to the kind's name in the current language.
    EXPECT_EQ(a.name, "Levels");
    const AdjustmentLayer& b = *s.layers[1];
    EXPECT_EQ(b.blendMode, BlendMode::screen);
    EXPECT_EQ(b.opacity, -3); // never clamped
    EXPECT_FALSE(b.visible);
    EXPECT_EQ(b.id, "x");
    EXPECT_EQ(b.name, "Mine");
}

TEST_F(Normalize, RecordsAreCopiedOverDefaultsOneLevelDeep)
{
    // Only members present in a record replace its defaults. Curves gives just red, hsl gives
    // three of eight hue values, levels is not an object, and gradientMap brings a whole stop
    // list.
    const EditState s = normalize(R"({"layers":[{"kind":"curves","params":{
        "curves":{"red":[{"x":0,"y":0.1},{"x":1,"y":0.9}]},
        "hsl":{"hue":[1,2,3]},
        "levels":"bad",
        "gradientMap":{"stops":[{"position":0.5,"color":{"r":1,"g":0,"b":0}},{"id":"keep","position":1}]}}}]})");
    const LayerParams& p = s.layers[0]->params;
    EXPECT_EQ(p.curves.red, (std::vector<CurvePoint>{{0, 0.1}, {1, 0.9}}));
    EXPECT_EQ(p.curves.rgb, CurvesParams::identity());
    EXPECT_EQ(p.curves.green, CurvesParams::identity());
    EXPECT_EQ(p.curves.blue, CurvesParams::identity());
    // The three given hue values fill the first slots, and the remaining five stay at zero.
    EXPECT_EQ(p.hsl.hue, (std::array<double, 8>{1, 2, 3, 0, 0, 0, 0, 0}));
    // A record that is not an object leaves that entire record at its defaults.
    EXPECT_EQ(p.levels, LevelsParams{});
    // The given stop list replaces the default one entirely, so its length is the given two.
    ASSERT_EQ(p.gradientMap.stops.size(), 2u);
    EXPECT_EQ(p.gradientMap.stops[0].id.size(), 36u); // a stop without an id gets one
    EXPECT_EQ(p.gradientMap.stops[0].color, (RGBColor{1, 0, 0}));
    EXPECT_EQ(p.gradientMap.stops[1].id, "keep");
}

TEST_F(Normalize, NullStopsBecomeAnEmptyList)
{
    // An explicit null stop list yields no stops at all, rather than the default stops.
    const EditState s = normalize(R"({"layers":[{"kind":"gradientMap","params":{"gradientMap":{"stops":null}}}]})");
    EXPECT_TRUE(s.layers[0]->params.gradientMap.stops.empty());
}

// A known number given as text keeps its default rather than reaching the renderer.
TEST_F(Normalize, MistypedKnownNumbersKeepTheirDefaults)
{
    // Exposure given as text keeps 0, and contrast given as a number is taken. A null grainSize
    // keeps its default of 25, and the unknown member future is kept as it stands. The layer's
    // exposure record mixes a text value with a valid gamma.
    const EditState s = normalize(R"({"basic":{"exposure":"1","contrast":20,"grainSize":null,"future":{"a":1}},
        "layers":[{"kind":"exposure","params":{"exposure":{"exposure":"2","gamma":1.5}}}]})");
    EXPECT_EQ(s.basic->exposure, 0);
    EXPECT_EQ(s.basic->contrast, 20);
    EXPECT_EQ(s.basic->grainSize, 25);
    EXPECT_EQ(s.layers[0]->params.exposure.exposure, 0);
    EXPECT_EQ(s.layers[0]->params.exposure.gamma, 1.5);
    // Unknown basic members ride along and are written back.
    EXPECT_EQ(toJson(s)["basic"]["future"].dump(), R"({"a":1})");
    EXPECT_FALSE(isDefaultBasic(*s.basic));
}

TEST_F(Normalize, QuarterTurnsAreRoundedIntoZeroToThree)
{
    // The cases expect halves to round upward, so 2.5 gives 3 but -0.5 gives 0. The result then
    // wraps into 0..3, so -1 gives 3 and 5 gives 1. A string and the out-of-range 1e300 both give
    // 0.
    const std::pair<const char*, int> cases[] = {{"-1", 3}, {"4.4", 0}, {"2.5", 3}, {"5", 1}, {"-4", 0},
                                                 {"-0.5", 0}, {"1.49", 1}, {"\"2\"", 0}, {"1e300", 0}};
    for (const auto& [value, expected] : cases) {
        // Builds a document whose only member is crop.quarterTurns, holding the case's literal
        // value.
        const EditState s = normalize((std::string(R"({"crop":{"quarterTurns":)") + value + "}}").c_str());
        EXPECT_EQ(s.crop.quarterTurns, expected) << value;
    }
}

TEST_F(Normalize, CropFieldsAreCopiedOverTheIdentity)
{
    // Given fields replace the identity crop's values. Height as text keeps 1, and flipV as the
    // number 1 keeps false, because a number is not accepted for a flip.
    const EditState s = normalize(R"({"crop":{"x":0.1,"width":0.5,"flipH":true,"flipV":1,"height":"a"}})");
    EXPECT_EQ(s.crop.x, 0.1);
    EXPECT_EQ(s.crop.y, 0);
    EXPECT_EQ(s.crop.width, 0.5);
    EXPECT_EQ(s.crop.height, 1);
    EXPECT_TRUE(s.crop.flipH);
    EXPECT_FALSE(s.crop.flipV);
}

TEST_F(Normalize, FieldOrderDoesNotMatterForEquality)
{
    // Stops are given ids, so that both readings carry the same ones.
    const EditState a = normalize(R"({"basic":{"exposure":1,"contrast":5,"z":1,"a":2},
        "layers":[{"kind":"hsl","id":"h","params":{"hsl":{"hue":[0,0,0,5,0,0,0,0]},
                                                   "gradientMap":{"stops":[{"id":"s","position":0}]}}}]})");
    const EditState b = normalize(R"({"layers":[{"params":{"gradientMap":{"stops":[{"position":0,"id":"s"}]},
                                                   "hsl":{"hue":[0,0,0,5,0,0,0,0]}},"id":"h","kind":"hsl"}],
        "basic":{"a":2,"contrast":5,"z":1,"exposure":1}})");
    // After normalizing, the two readings hold the same values, so they compare equal.
    EXPECT_EQ(a, b);
}

TEST(PresetFile, IsIndentedByTwoWithoutFinalNewlineAndRejectsNonJson)
{
    // The default edit's text opens with the basic object and its first setting, temperature, with
    // each level indented by two spaces.
    const std::string text = presetFileText(defaultEditState());
    EXPECT_EQ(text.rfind("{\n  \"basic\": {\n    \"temperature\": 0,", 0), 0u) << text.substr(0, 60);
    EXPECT_NE(text.back(), '\n');
    // Text that is not JSON throws Error. JSON that is merely the wrong shape gives the default
    // edit instead.
    EXPECT_THROW(readPresetText("not json"), Error);
    // A partial preset is accepted, and its one given setting is read.
    EXPECT_EQ(readPresetText(R"({"basic":{"exposure":1}})").basic->exposure, 1);
}

} // namespace
