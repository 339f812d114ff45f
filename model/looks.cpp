/*
 * Builds the fixed list of built-in looks, each a key, a localized name and subtitle, and an
 * EditState holding basic settings plus a stack of adjustment layers. The look helper writes basic
 * settings through member pointers onto a default BasicSettings. The layer helper starts from
 * makeLayer and then runs a setup callback on the new layer's parameter records. builtInLooks
 * builds every look anew on each call, so names follow the language current at that moment.
 * findBuiltInLook builds the whole list and scans it for a key.
 */
#include "looks.h"

#include "color_text.h"

#include <functional>
#include <optional>
#include <utility>

namespace brelo {

namespace {

using Setting = std::pair<double BasicSettings::*, double>;
using B = BasicSettings;

// Runs setup after makeLayer, so the callback edits the defaults that makeLayer chose for this
// kind. When no name is given, the name that makeLayer set is kept.
AdjustmentLayer layer(LayerKind kind, std::optional<TextPair> name, const std::function<void(LayerParams&)>& setup)
{
    AdjustmentLayer l = makeLayer(kind);
    if (name) l.name = std::string(localized(*name));
    setup(l.params);
    return l;
}

// Any BasicSettings member not listed in settings keeps its default value. Settings are applied in
// list order, so if a member appears twice the later value wins. Layers are pushed in the order
// given, which keeps the listed stacking order.
BuiltInLook look(std::string_view key, TextPair name, TextPair subtitle, std::initializer_list<Setting> settings,
                 std::initializer_list<AdjustmentLayer> layers)
{
    BasicSettings basic;
    for (const auto& [member, value] : settings) basic.*member = value;
    EditState state;
    state.basic = share(basic);
    for (const auto& l : layers) state.layers.push_back(share(l));
    // The brace order (key, name, subtitle, state) must match the member order of BuiltInLook.
    return {std::string(key), std::string(localized(name)), std::string(localized(subtitle)), std::move(state)};
}

} // namespace

// Produces six looks. Each setup lambda touches only the parameter record that matches its layer's
// kind.
std::vector<BuiltInLook> builtInLooks()
{
    return {
        look("warmFilm", {"暖调胶片", "Warm Film"},
             {"褪黑、暖高光、轻颗粒", "Faded blacks, warm highlights, light grain"},
             {{&B::temperature, 18}, {&B::contrast, 12}, {&B::highlights, -25}, {&B::shadows, 15},
              {&B::blacks, 10}, {&B::vibrance, 10}, {&B::grain, 22}, {&B::vignette, 15}},
             {layer(LayerKind::curves, TextPair{"胶片褪黑", "Faded Blacks"},
                    [](LayerParams& p) { p.curves.rgb = {{0, 0.06}, {0.25, 0.24}, {0.75, 0.8}, {1, 0.96}}; }),
              layer(LayerKind::colorGrading, std::nullopt,
                    [](LayerParams& p) {
                        p.colorGrading.shadows = {200, 18, 0};
                        p.colorGrading.highlights = {40, 22, 0};
                    })}),
        look("japaneseFresh", {"清新日系", "Airy Japanese"}, {"高调、低反差、偏青", "High-key, low contrast, cool teal"},
             {{&B::exposure, 0.35}, {&B::temperature, -10}, {&B::tint, 4}, {&B::contrast, -18},
              {&B::highlights, -30}, {&B::shadows, 35}, {&B::blacks, 20}, {&B::saturation, -12},
              {&B::vibrance, 8}},
             {layer(LayerKind::hsl, TextPair{"日系分色", "Japanese Split"},
                    [](LayerParams& p) {
                        p.hsl.hue[3] = 30;
                        p.hsl.saturation[3] = -25;
                        p.hsl.luminance[5] = 20;
                        p.hsl.saturation[1] = -10;
                        p.hsl.luminance[1] = 15;
                    })}),
        look("tealOrange", {"青橙电影", "Teal & Orange"}, {"暗部青、亮部橙", "Teal shadows, orange highlights"},
             {{&B::contrast, 20}, {&B::clarity, 10}, {&B::vibrance, 15}},
             {layer(LayerKind::colorBalance, TextPair{"青橙分离", "Teal & Orange Split"},
                    [](LayerParams& p) {
                        p.colorBalance.shadows = {-22, 0, 25};
                        p.colorBalance.highlights = {18, 0, -20};
                    }),
              layer(LayerKind::hsl, std::nullopt,
                    [](LayerParams& p) {
                        p.hsl.hue[3] = 60;
                        p.hsl.saturation[3] = -40;
                        p.hsl.hue[5] = -15;
                        p.hsl.saturation[1] = 10;
                    })}),
        look("contrastBW", {"高反差黑白", "Contrasty Mono"}, {"红滤镜效果，天空压暗", "Red-filter look with darkened sky"},
             {{&B::contrast, 35}, {&B::clarity, 25}, {&B::blacks, -15}, {&B::grain, 30}},
             {layer(LayerKind::blackWhite, TextPair{"红滤镜黑白", "Red-Filter Mono"},
                    [](LayerParams& p) { p.blackWhite.weights = {110, 90, -10, -50, -60, 60}; })}),
        look("fadedVintage", {"复古褪色", "Faded Vintage"}, {"发灰的黑、泛黄、粗颗粒", "Gray blacks, yellowed, coarse grain"},
             {{&B::contrast, -10}, {&B::saturation, -25}, {&B::temperature, 12}, {&B::grain, 40},
              {&B::grainSize, 55}, {&B::vignette, 25}},
             {layer(LayerKind::curves, TextPair{"褪色", "Fade"},
                    [](LayerParams& p) {
                        // Each pair is an input level and an output level in 0..1, as in
                        // CurvePoint. Lifting the point at 0 and lowering the point at 1 narrows
                        // the tonal range.
                        p.curves.rgb = {{0, 0.12}, {0.5, 0.52}, {1, 0.9}};
                        p.curves.blue = {{0, 0.1}, {1, 0.88}};
                    }),
              layer(LayerKind::photoFilter, std::nullopt,
                    [](LayerParams& p) {
                        // colorFromInt reads the integer as red, green and blue bytes, high byte
                        // first, each divided by 255.
                        p.photoFilter.color = colorFromInt(0xAC7A33);
                        p.photoFilter.density = 20;
                    })}),
        look("moodyNight", {"城市夜色", "City Night"}, {"冷暗部、暖灯光", "Cool shadows, warm lights"},
             {{&B::exposure, -0.3}, {&B::temperature, -20}, {&B::contrast, 15}, {&B::highlights, -20},
              {&B::dehaze, 15}, {&B::vignette, 30}},
             {layer(LayerKind::colorGrading, TextPair{"夜色", "Night"},
                    [](LayerParams& p) {
                        p.colorGrading.shadows = {220, 35, -10};
                        p.colorGrading.midtones = {190, 12, 0};
                        p.colorGrading.highlights = {35, 25, 0};
                    }),
              layer(LayerKind::hsl, std::nullopt,
                    [](LayerParams& p) {
                        p.hsl.saturation[1] = 20;
                        p.hsl.luminance[1] = 10;
                        p.hsl.saturation[2] = 15;
                    })}),
    };
}

// Each call rebuilds the full list, so the returned look carries fresh layer ids. If two looks
// shared a key, the first one would win. An unknown key returns nullopt.
std::optional<BuiltInLook> findBuiltInLook(std::string_view key)
{
    // The temporary vector lives for the whole loop. Binding by non-const reference lets the match
    // be moved out instead of copied.
    for (auto& look : builtInLooks()) {
        if (look.key == key) return std::move(look);
    }
    return std::nullopt;
}

} // namespace brelo
