/*
 * Declares one parameter record per adjustment kind that has parameters, and LayerParams, which
 * carries all of them at once. Each record's fields() returns a tuple of key, member and optional
 * range that the JSON codec walks: writing follows the tuple order, and reading copies fitting
 * values over the member initialisers. So those initialisers are exactly what absent or mistyped
 * JSON values become. The ranges are only offered to controls and the schema; nothing here clamps,
 * so out-of-range numbers load as they stand. Defaulted operator== compares records member by
 * member.
 */
#pragma once

#include "records.h"

#include <optional>
#include <vector>

namespace brelo {

// The parameter records of the layer kinds, one struct per kind, each with its
// defaults as member initialisers and its fields declared once in fields().

struct CurvesParams {
    // Two points, 0 to 0 and 1 to 1, form the straight identity curve; each channel gets its own
    // copy. Because the channels are vectors, a JSON list replaces the identity whole and may
    // bring fewer points or none.
    static std::vector<CurvePoint> identity() { return {{0, 0}, {1, 1}}; }
    std::vector<CurvePoint> rgb = identity();
    std::vector<CurvePoint> red = identity();
    std::vector<CurvePoint> green = identity();
    std::vector<CurvePoint> blue = identity();

    bool operator==(const CurvesParams&) const = default;
    static constexpr auto fields()
    {
        using P = CurvesParams;
        return std::tuple{field("rgb", &P::rgb), field("red", &P::red), field("green", &P::green),
                          field("blue", &P::blue)};
    }
};

struct LevelsParams {
    // Each channel starts from LevelsChannel's own defaults, and each is read or written under its
    // own key.
    LevelsChannel master, red, green, blue;

    bool operator==(const LevelsParams&) const = default;
    static constexpr auto fields()
    {
        using P = LevelsParams;
        return std::tuple{field("master", &P::master), field("red", &P::red), field("green", &P::green),
                          field("blue", &P::blue)};
    }
};

struct BrightnessContrastParams {
    double brightness = 0;
    double contrast = 0;

    bool operator==(const BrightnessContrastParams&) const = default;
    static constexpr auto fields()
    {
        using P = BrightnessContrastParams;
        // The offered ranges differ: brightness -150 to 150, contrast only -50 to 100. Both start
        // at 0.
        return std::tuple{field("brightness", &P::brightness, -150, 150), field("contrast", &P::contrast, -50, 100)};
    }
};

struct ExposureParams {
    double exposure = 0;
    double offset = 0;
    // The neutral starting point is no exposure or offset and a gamma of 1.
    double gamma = 1;

    bool operator==(const ExposureParams&) const = default;
    static constexpr auto fields()
    {
        using P = ExposureParams;
        return std::tuple{field("exposure", &P::exposure, -5, 5), field("offset", &P::offset, -0.5, 0.5),
                          field("gamma", &P::gamma, 0.1, 3)};
    }
};

struct VibranceParams {
    double vibrance = 0;
    double saturation = 0;

    bool operator==(const VibranceParams&) const = default;
    static constexpr auto fields()
    {
        using P = VibranceParams;
        return std::tuple{field("vibrance", &P::vibrance, -100, 100), field("saturation", &P::saturation, -100, 100)};
    }
};

struct HueSaturationParams {
    double hue = 0;
    double saturation = 0;
    double lightness = 0;
    // The colorize hue and saturation are separate members from the flag, so switching colorize
    // off and on keeps them.
    bool colorize = false;
    double colorizeHue = 30;
    double colorizeSaturation = 25;

    bool operator==(const HueSaturationParams&) const = default;
    static constexpr auto fields()
    {
        using P = HueSaturationParams;
        return std::tuple{field("hue", &P::hue, -180, 180),
                          field("saturation", &P::saturation, -100, 100),
                          field("lightness", &P::lightness, -100, 100),
                          field("colorize", &P::colorize),
                          field("colorizeHue", &P::colorizeHue, 0, 360),
                          field("colorizeSaturation", &P::colorizeSaturation, 0, 100)};
    }
};

// Eight bands: red, orange, yellow, green, aqua, blue, purple, magenta.
struct HslParams {
    // Fixed length 8, indexed as the bands listed above. A short JSON list such as [10, 20] sets
    // bands 0 and 1 and leaves the other six at 0; the range applies to every element.
    std::array<double, 8> hue{};
    std::array<double, 8> saturation{};
    std::array<double, 8> luminance{};

    bool operator==(const HslParams&) const = default;
    static constexpr auto fields()
    {
        using P = HslParams;
        return std::tuple{field("hue", &P::hue, -100, 100), field("saturation", &P::saturation, -100, 100),
                          field("luminance", &P::luminance, -100, 100)};
    }
};

// Triples: cyan-red, magenta-green, yellow-blue; positive toward the second colour.
struct ColorBalanceParams {
    // Each triple is read element by element over zeros, so the length of three always holds
    // whatever the JSON list length.
    std::array<double, 3> shadows{};
    std::array<double, 3> midtones{};
    std::array<double, 3> highlights{};
    bool preserveLuminosity = true;

    bool operator==(const ColorBalanceParams&) const = default;
    static constexpr auto fields()
    {
        using P = ColorBalanceParams;
        return std::tuple{field("shadows", &P::shadows, -100, 100), field("midtones", &P::midtones, -100, 100),
                          field("highlights", &P::highlights, -100, 100),
                          field("preserveLuminosity", &P::preserveLuminosity)};
    }
};

// Nine groups (reds .. blacks), each with cyan, magenta, yellow, black amounts.
struct SelectiveColorParams {
    // A nested fixed array: groups[1][2], for example, is the yellow amount of the yellows group.
    // Reading descends element by element, so all 36 amounts keep their defaults where the JSON is
    // short or mistyped.
    std::array<std::array<double, 4>, 9> groups{};
    bool relative = true;

    bool operator==(const SelectiveColorParams&) const = default;
    static constexpr auto fields()
    {
        using P = SelectiveColorParams;
        return std::tuple{field("groups", &P::groups, -100, 100), field("relative", &P::relative)};
    }
};

// Each row: the shares of R, G, B and a constant, in percent.
struct ChannelMixerParams {
    // The default rows form the identity mix, each output channel taking 100 percent of its own
    // input and no constant. The gray row starts at 40, 40, 20.
    std::array<double, 4> red{100, 0, 0, 0};
    std::array<double, 4> green{0, 100, 0, 0};
    std::array<double, 4> blue{0, 0, 100, 0};
    bool monochrome = false;
    std::array<double, 4> gray{40, 40, 20, 0};

    bool operator==(const ChannelMixerParams&) const = default;
    static constexpr auto fields()
    {
        using P = ChannelMixerParams;
        return std::tuple{field("red", &P::red, -200, 200), field("green", &P::green, -200, 200),
                          field("blue", &P::blue, -200, 200), field("monochrome", &P::monochrome),
                          field("gray", &P::gray, -200, 200)};
    }
};

// Weights: reds, yellows, greens, cyans, blues, magentas.
struct BlackWhiteParams {
    // Indexed as blackWhiteWeightNames lists them. The offered range is wider upward, -200 to 300.
    std::array<double, 6> weights{40, 60, 40, 60, 20, 80};
    bool tint = false;
    double tintHue = 35;
    double tintSaturation = 25;

    bool operator==(const BlackWhiteParams&) const = default;
    static constexpr auto fields()
    {
        using P = BlackWhiteParams;
        return std::tuple{field("weights", &P::weights, -200, 300), field("tint", &P::tint),
                          field("tintHue", &P::tintHue, 0, 360), field("tintSaturation", &P::tintSaturation, 0, 100)};
    }
};

struct PhotoFilterParams {
    // Components are fractions of 1, not 0..255: for example, 236 / 255 is about 0.925.
    RGBColor color{236.0 / 255, 138.0 / 255, 0}; // #EC8A00
    double density = 25;
    bool preserveLuminosity = true;

    bool operator==(const PhotoFilterParams&) const = default;
    static constexpr auto fields()
    {
        using P = PhotoFilterParams;
        return std::tuple{field("color", &P::color), field("density", &P::density, 0, 100),
                          field("preserveLuminosity", &P::preserveLuminosity)};
    }
};

struct GradientMapParams {
    // Black to white; every default record gets stops with fresh ids.
    static std::vector<GradientStop> defaultStops();
    // Every construction calls newID twice, so two default records hold different stop ids.
    // LayerParams contains one of these, so even a layer of another kind draws two ids when it is
    // built. A JSON list replaces the stops whole; elements that fail to read are dropped.
    std::vector<GradientStop> stops = defaultStops();
    bool reverse = false;

    bool operator==(const GradientMapParams&) const = default;
    static constexpr auto fields()
    {
        using P = GradientMapParams;
        return std::tuple{field("stops", &P::stops), field("reverse", &P::reverse)};
    }
};

struct ColorGradingParams {
    // The four wheels each start from GradeWheel's own defaults; blending starts mid-range at 50
    // and balance at 0.
    GradeWheel shadows, midtones, highlights, global;
    double blending = 50;
    double balance = 0;

    bool operator==(const ColorGradingParams&) const = default;
    static constexpr auto fields()
    {
        using P = ColorGradingParams;
        return std::tuple{field("shadows", &P::shadows),     field("midtones", &P::midtones),
                          field("highlights", &P::highlights), field("global", &P::global),
                          field("blending", &P::blending, 0, 100), field("balance", &P::balance, -100, 100)};
    }
};

struct PosterizeParams {
    // Stored as a double, so a JSON value of 6.5 is kept as it is; the offered range is 2 to 32.
    double levels = 6;

    bool operator==(const PosterizeParams&) const = default;
    static constexpr auto fields() { return std::tuple{field("levels", &PosterizeParams::levels, 2, 32)}; }
};

struct ThresholdParams {
    // The offered range starts at 1, not 0.
    double level = 128; // luma threshold on the 0..255 scale

    bool operator==(const ThresholdParams&) const = default;
    static constexpr auto fields() { return std::tuple{field("level", &ThresholdParams::level, 1, 255)}; }
};

struct LutParams {
    // A JSON null clears the path and a string sets it; any other type leaves the current value.
    // When empty, it is written as null.
    std::optional<std::string> path; // absolute path of the .cube file; the renderer's key for it
    std::string displayName;
    double intensity = 100;

    bool operator==(const LutParams&) const = default;
    static constexpr auto fields()
    {
        using P = LutParams;
        return std::tuple{field("path", &P::path), field("displayName", &P::displayName),
                          field("intensity", &P::intensity, 0, 100)};
    }
};

struct ShadowsHighlightsParams {
    // Shadows start at 35 and highlights at 0; both radii start at 30 within the offered 1..100.
    double shadowsAmount = 35;
    double shadowsRadius = 30;
    double highlightsAmount = 0;
    double highlightsRadius = 30;
    double colorCorrection = 20;
    double midtoneContrast = 0;

    bool operator==(const ShadowsHighlightsParams&) const = default;
    static constexpr auto fields()
    {
        using P = ShadowsHighlightsParams;
        return std::tuple{field("shadowsAmount", &P::shadowsAmount, 0, 100),
                          field("shadowsRadius", &P::shadowsRadius, 1, 100),
                          field("highlightsAmount", &P::highlightsAmount, 0, 100),
                          field("highlightsRadius", &P::highlightsRadius, 1, 100),
                          field("colorCorrection", &P::colorCorrection, -100, 100),
                          field("midtoneContrast", &P::midtoneContrast, -100, 100)};
    }
};

struct HdrToningParams {
    // Radius and detail share the default of 30; gamma starts at 1 within its narrow 0.2..2.5
    // range.
    double radius = 30;
    double strength = 50;
    double gamma = 1;
    double exposure = 0;
    double detail = 30;
    double vibrance = 0;
    double saturation = 20;

    bool operator==(const HdrToningParams&) const = default;
    static constexpr auto fields()
    {
        using P = HdrToningParams;
        return std::tuple{field("radius", &P::radius, 1, 100),         field("strength", &P::strength, 0, 100),
                          field("gamma", &P::gamma, 0.2, 2.5),         field("exposure", &P::exposure, -3, 3),
                          field("detail", &P::detail, -100, 200),      field("vibrance", &P::vibrance, -100, 100),
                          field("saturation", &P::saturation, -100, 100)};
    }
};

struct MatchColorParams {
    std::string referenceName;
    // Both statistics are empty by default and written as null; reading null clears them again.
    std::optional<ColorStats> reference;
    std::optional<ColorStats> source;
    // Luminance and intensity are offered from 1 to 200 and start at 100, the middle of that
    // range.
    double luminance = 100;
    double intensity = 100;
    double fade = 0;
    bool neutralize = false;

    bool operator==(const MatchColorParams&) const = default;
    static constexpr auto fields()
    {
        using P = MatchColorParams;
        return std::tuple{field("referenceName", &P::referenceName), field("reference", &P::reference),
                          field("source", &P::source),                 field("luminance", &P::luminance, 1, 200),
                          field("intensity", &P::intensity, 1, 200),   field("fade", &P::fade, 0, 100),
                          field("neutralize", &P::neutralize)};
    }
};

struct ReplaceColorParams {
    // Stored as fractions of 1, like the photo filter colour.
    RGBColor target{208.0 / 255, 64.0 / 255, 43.0 / 255}; // #D0402B
    double fuzziness = 40;
    double hue = 0;
    double saturation = 0;
    double lightness = 0;

    bool operator==(const ReplaceColorParams&) const = default;
    static constexpr auto fields()
    {
        using P = ReplaceColorParams;
        return std::tuple{field("target", &P::target),           field("fuzziness", &P::fuzziness, 0, 200),
                          field("hue", &P::hue, -180, 180),      field("saturation", &P::saturation, -100, 100),
                          field("lightness", &P::lightness, -100, 100)};
    }
};

struct EqualizeParams {
    // Cumulative luma distribution, 256 entries; empty until computed (no effect).
    std::vector<double> curve;

    bool operator==(const EqualizeParams&) const = default;
    static constexpr auto fields() { return std::tuple{field("curve", &EqualizeParams::curve, 0, 1)}; }
};

// One record for every kind that has parameters, all carried by every layer
// whatever its kind; only the record of the layer's own kind has an effect.
struct LayerParams {
    // 22 records for 24 kinds: invert and desaturate have none. Member and JSON order differ from
    // LayerKind's (hsl follows hueSaturation here), so a record cannot be found by using a kind's
    // enum value as a position.
    CurvesParams curves;
    LevelsParams levels;
    BrightnessContrastParams brightnessContrast;
    ExposureParams exposure;
    VibranceParams vibrance;
    HueSaturationParams hueSaturation;
    HslParams hsl;
    ColorBalanceParams colorBalance;
    SelectiveColorParams selectiveColor;
    ChannelMixerParams channelMixer;
    BlackWhiteParams blackWhite;
    PhotoFilterParams photoFilter;
    GradientMapParams gradientMap;
    ColorGradingParams colorGrading;
    PosterizeParams posterize;
    ThresholdParams threshold;
    LutParams lut;
    ShadowsHighlightsParams shadowsHighlights;
    HdrToningParams hdrToning;
    MatchColorParams matchColor;
    ReplaceColorParams replaceColor;
    EqualizeParams equalize;

    // Compares all 22 records, including those of other kinds, so two layers of the same kind
    // whose unused records differ compare unequal.
    bool operator==(const LayerParams&) const = default;
    // The records in their JSON order; each key is also the kind the record belongs to.
    static constexpr auto fields()
    {
        using P = LayerParams;
        // Each key is spelled exactly as that kind's id in the layer kind table, e.g.
        // "brightnessContrast".
        return std::tuple{field("curves", &P::curves),
                          field("levels", &P::levels),
                          field("brightnessContrast", &P::brightnessContrast),
                          field("exposure", &P::exposure),
                          field("vibrance", &P::vibrance),
                          field("hueSaturation", &P::hueSaturation),
                          field("hsl", &P::hsl),
                          field("colorBalance", &P::colorBalance),
                          field("selectiveColor", &P::selectiveColor),
                          field("channelMixer", &P::channelMixer),
                          field("blackWhite", &P::blackWhite),
                          field("photoFilter", &P::photoFilter),
                          field("gradientMap", &P::gradientMap),
                          field("colorGrading", &P::colorGrading),
                          field("posterize", &P::posterize),
                          field("threshold", &P::threshold),
                          field("lut", &P::lut),
                          field("shadowsHighlights", &P::shadowsHighlights),
                          field("hdrToning", &P::hdrToning),
                          field("matchColor", &P::matchColor),
                          field("replaceColor", &P::replaceColor),
                          field("equalize", &P::equalize)};
    }
};

} // namespace brelo
