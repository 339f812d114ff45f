// Agent methods run on a real controller, checked through their results, toasts and
// the edit they leave.
#include "editor/agent_handler.h"
#include "editor/editor_controller.h"

#include "event_loop.h"

#include <gtest/gtest.h>


using namespace brelo;
using namespace brelo::testing;

namespace {

// One answer from the handler: either ok with a result, or not ok with the error message it
// reported.
struct Outcome {
    bool ok = false;
    Json result;
    std::string error;
};

// Each test gets a fresh controller with the handler built on it, so no photo, layer or toast
// carries over between tests.
class Agent : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared QCoreApplication must exist before waitFor can pump events; English is set so
        // errors and toasts compare against English strings.
        app();
        setCurrentLanguage(Language::en);
    }

    // Passes a success and a failure callback to handle and pumps the event loop for up to 30 s
    // until one of them fires. If neither fires, the expectation fails and a default Outcome (not
    // ok, empty error) is returned, so the test continues without crashing.
    Outcome call(const std::string& method, const char* params = "{}")
    {
        std::optional<Outcome> outcome;
        handler.handle(method, OrderedJson::parse(params),
                       {[&](Json r) { outcome = Outcome{true, std::move(r), {}}; },
                        [&](std::string e) { outcome = Outcome{false, {}, std::move(e)}; }});
        // The method name is streamed into the failure message so a hang points at the call that
        // caused it.
        EXPECT_TRUE(waitFor([&] { return outcome.has_value(); }, 30000)) << method << " never answered";
        return outcome.value_or(Outcome{});
    }

    void openPhoto()
    {
        // The media directory is pasted into the JSON text as is, and the TIFF is the 768 × 512
        // test photo.
        const std::string params = R"({"paths":[")" + std::string(BRELO_MEDIA_DIR) + R"(/window-hibiscus-lzw.tif"]})";
        ASSERT_TRUE(call("open_photos", params.c_str()).ok);
    }

    // Declared before handler, because members are built in declaration order and handler is
    // constructed from c.
    EditorController c;
    AgentHandler handler{c};
};

TEST_F(Agent, ChecksComeFirstWithTheirOwnMessages)
{
    // One row per failing call: the method, its params and the exact error text expected.
    struct Case {
        const char* method;
        const char* params;
        const char* error;
    };
    // These calls fail before any photo is open; each one reports its own reason rather than a
    // generic one.
    const Case withoutPhoto[] = {
        {"get_edit_state", "{}", "No photo open"},
        {"open_photos", R"({"paths":[]})", "Missing 'paths' array"},
        {"open_photos", R"({"paths":["/no/such.jpg"]})", "Failed to open any image from provided paths"},
        {"switch_session", R"({"session_id":"x"})", "Session not found"},
        {"close_session", "{}", "Session not found"},
        {"undo", "{}", "Nothing to undo"},
        {"redo", "{}", "Nothing to redo"},
        {"frobnicate", "{}", "Unknown method: frobnicate"},
    };
    // The method name is streamed so a failing row shows which call it was.
    for (const auto& c : withoutPhoto) EXPECT_EQ(call(c.method, c.params).error, c.error) << c.method;
    EXPECT_TRUE(call("ping").ok);
    // With no session open, list_sessions still succeeds and reports a null active_id.
    EXPECT_EQ(call("list_sessions").result["active_id"], nullptr);

    openPhoto();
    // With a photo open, argument checks are what fail: bad kinds, unknown ids, out-of-range
    // coordinates, empty paths.
    const Case withPhoto[] = {
        {"add_layer", R"({"kind":"curvez"})", "Invalid or missing 'kind'"},
        {"update_layer", R"({"layer_id":"nope"})", "Layer not found"},
        {"layer_action", R"({"layer_id":"nope","action":"delete"})", "Layer not found"},
        {"apply_preset", R"({"preset_key":"nope"})", "Unknown preset_key"},
        {"apply_preset", "{}", "Specify 'preset_key' or 'preset_path'"},
        {"sample_color", R"({"x":0.5})", "Missing 'x' and 'y' in 0...1"},
        {"auto_white_balance", R"({"y":0.5})", "Missing 'x' and 'y' in 0...1"},
        {"export_photo", R"({"output_path":""})", "Missing 'output_path'"},
        {"batch_export", "{}", "Missing 'output_dir'"},
        {"export_lut", "{}", "Missing 'output_path'"},
    };
    for (const auto& c : withPhoto) EXPECT_EQ(call(c.method, c.params).error, c.error) << c.method << " " << c.params;
    // A real layer id is needed so the bad action reaches the action check instead of stopping at
    // "Layer not found".
    const std::string layerID = call("add_layer", R"({"kind":"curves"})").result["layer"]["id"];
    EXPECT_EQ(call("layer_action", (R"({"action":"spin","layer_id":")" + layerID + "\"}").c_str()).error,
              "Unknown layer action 'spin'");
}

TEST_F(Agent, BasicAdjustmentsPatchInPlaceAndSwitchTheTab)
{
    openPhoto();
    // Vibrance is set by an earlier call so the next one can show that other fields are kept
    // (patched, not replaced).
    ASSERT_TRUE(call("set_basic_adjustments", R"({"params":{"vibrance":5}})").ok);
    // Mixes valid keys, an unknown key and a non-number value. whites stays 0. The toast names
    // bogus, contrast and exposure in alphabetical order and leaves out whites.
    const Outcome r = call("set_basic_adjustments", R"({"params":{"exposure":1.2,"contrast":20,"bogus":"x","whites":"a"}})");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.result["basic"]["exposure"], 1.2);
    EXPECT_EQ(r.result["basic"]["vibrance"], 5);
    EXPECT_EQ(r.result["basic"]["whites"], 0);
    // Exposure and contrast live on tab 0; the temperature call below switches to tab 1.
    EXPECT_EQ(r.result["active_basic_tab"], 0);
    EXPECT_EQ(*c.toast(), "AI · Basic: bogus, contrast, exposure");

    // temperature is given at top level rather than under params. reset_others puts exposure back
    // to 0.
    const Outcome reset = call("set_basic_adjustments", R"({"temperature":-10,"reset_others":true})");
    EXPECT_EQ(reset.result["basic"]["exposure"], 0);
    EXPECT_EQ(reset.result["basic"]["temperature"], -10);
    EXPECT_EQ(reset.result["active_basic_tab"], 1);
    EXPECT_EQ(*c.toast(), "AI · Basic: temperature");
}

TEST_F(Agent, AddLayerNamesPlacesAndMergesParams)
{
    openPhoto();
    // Two curves layers first, so the third one is numbered 3.
    call("add_layer", R"({"kind":"curves"})");
    call("add_layer", R"({"kind":"curves"})");
    // Opacity 150 comes back as 100. The rgb points replace only that curve; red keeps its two
    // default points.
    const Outcome third = call("add_layer", R"({"kind":"curves","opacity":150,"blend_mode":"screen",
        "params":{"rgb":[{"x":0,"y":0.1},{"x":1,"y":0.9}]}})");
    ASSERT_TRUE(third.ok) << third.error;
    EXPECT_EQ(third.result["layer"]["name"], "Curves 3");
    EXPECT_EQ(third.result["layer"]["opacity"], 100);
    EXPECT_EQ(third.result["layer"]["blendMode"], "screen");
    EXPECT_EQ(third.result["layer"]["params"]["curves"]["rgb"][0]["y"], 0.1);
    EXPECT_EQ(third.result["layer"]["params"]["curves"]["red"].size(), 2u);
    EXPECT_EQ(*c.toast(), "AI · Added 「Curves 3」");

    // index 0 puts the layer at the bottom of the stack, and the given name overrides the numbered
    // one.
    const Outcome first = call("add_layer", R"({"kind":"hsl","index":0,"name":"Mine"})");
    EXPECT_EQ(c.state().layers[0]->id, first.result["layer"]["id"]);
    EXPECT_EQ(c.state().layers[0]->name, "Mine");
    // Out of range: above the selected layer (the one just added, at the bottom).
    const Outcome above = call("add_layer", R"({"kind":"invert","index":99})");
    // Index 99 is out of range, so the layer lands at 1, directly above the hsl layer selected at
    // 0.
    EXPECT_EQ(c.state().layers[1]->id, above.result["layer"]["id"]);

    // Only red is sent. The merge keeps the rgb curve set when the layer was added.
    const Outcome updated = call("update_layer", (R"({"layer_id":")" + third.result["layer"]["id"].get<std::string>() +
                                                  R"(","params":{"red":[{"x":0,"y":0.2},{"x":1,"y":1}]},"visible":false})")
                                                     .c_str());
    EXPECT_EQ(updated.result["layer"]["params"]["curves"]["rgb"][0]["y"], 0.1); // kept
    EXPECT_EQ(updated.result["layer"]["params"]["curves"]["red"][0]["y"], 0.2);
    EXPECT_EQ(updated.result["layer"]["visible"], false);
}

TEST_F(Agent, CropAndViewClampTheirValues)
{
    openPhoto();
    // Clamping: with x at 0.9 only 0.1 of width is left, so 0.5 becomes 0.1. Five quarter turns
    // wrap to 1, and straighten 60 is capped at 45.
    const Outcome crop = call("set_crop", R"({"x":0.9,"width":0.5,"quarter_turns":5,"straighten":60})");
    EXPECT_DOUBLE_EQ(crop.result["crop"]["width"].get<double>(), 0.1);
    EXPECT_EQ(crop.result["crop"]["quarterTurns"], 1);
    EXPECT_EQ(crop.result["crop"]["straighten"], 45);
    // Negative turns wrap too: −1 becomes 3.
    EXPECT_EQ(call("set_crop", R"({"quarter_turns":-1})").result["crop"]["quarterTurns"], 3);
    // Changing the crop through the agent also enters crop mode on the controller.
    EXPECT_TRUE(c.isCropping());
    EXPECT_EQ(call("set_crop", R"({"reset":true})").result["crop"]["width"], 1);

    // A split position of 1.5 is clamped to 0.98.
    EXPECT_EQ(call("set_view", R"({"split_position":1.5,"compare_mode":"split"})").result["split_position"], 0.98);
    // The 768 px wide photo is shown at 400 px, below one screen pixel per source pixel, so "100%"
    // must raise the controller zoom above the fit level of 1.
    c.updateViewport({800, 600}, {400, 267});
    call("set_view", R"({"zoom":"100%"})");
    EXPECT_GT(c.zoom(), 1);
    EXPECT_EQ(call("set_view", R"({"zoom":"100%"})").result["zoom"], 1);
}

TEST_F(Agent, MeasuresAndBalancesThePhoto)
{
    openPhoto();
    // Analysis of the edited render includes ycbcr_std; the source "original" omits it.
    const Outcome analysis = call("get_image_analysis");
    ASSERT_TRUE(analysis.ok) << analysis.error;
    EXPECT_EQ(analysis.result["file_name"], "window-hibiscus-lzw");
    EXPECT_EQ(analysis.result["width"], 768);
    EXPECT_TRUE(analysis.result.contains("ycbcr_std"));
    EXPECT_FALSE(call("get_image_analysis", R"({"source":"original"})").result.contains("ycbcr_std"));

    // Sampling the centre returns a seven-character hex string.
    const Outcome sample = call("sample_color", R"({"x":0.5,"y":0.5})");
    EXPECT_EQ(sample.result["hex"].get<std::string>().size(), 7u);
    // Auto white balance writes its temperature into the live basic settings and switches to tab
    // 1.
    const Outcome wb = call("auto_white_balance", R"({"x":0.5,"y":0.5})");
    ASSERT_TRUE(wb.ok) << wb.error;
    EXPECT_EQ(c.state().basic->temperature, wb.result["temperature"].get<double>());
    EXPECT_EQ(c.activeBasicTab(), 1);

    // max_side bounds the longer side: 768 × 512 becomes 300 × 512·300/768 = 200.
    const Outcome preview = call("render_preview", R"({"max_side":300})");
    EXPECT_EQ(preview.result["width"], 300);
    EXPECT_EQ(preview.result["height"], 200);
    EXPECT_EQ(preview.result["base64"].get<std::string>().rfind("/9j/", 0), 0u); // a JPEG

    // The white balance step is undoable, and redo reports itself by toast.
    EXPECT_TRUE(call("undo").ok);
    EXPECT_TRUE(call("redo").ok);
    EXPECT_EQ(*c.toast(), "AI · Redo");
}

// Nested objects merge key by key; arrays and scalars from the patch replace the base. A patch
// that is not an object, or a base that is not one, yields the patch.
TEST(MergeParams, MergesPlainObjectsAndReplacesEverythingElse)
{
    const auto merged = mergeParams(OrderedJson::parse(R"({"a":{"x":1,"y":2},"b":[1,2],"c":1})"),
                                    OrderedJson::parse(R"({"a":{"y":3},"b":[9],"d":null})"));
    // a.x is kept, a.y becomes 3, b is replaced by [9], c is untouched, and d is added even though
    // it is null.
    EXPECT_EQ(merged.dump(), R"({"a":{"x":1,"y":3},"b":[9],"c":1,"d":null})");
    EXPECT_EQ(mergeParams(OrderedJson::parse(R"({"a":1})"), OrderedJson::parse("[1]")).dump(), "[1]");
    EXPECT_EQ(mergeParams(OrderedJson::parse("3"), OrderedJson::parse(R"({"a":1})")).dump(), R"({"a":1})");
}

} // namespace
