/*
 * Packs the basic tone settings into the layer program's uniforms under kind code 100.
 * basicToneIsIdle lets a caller skip the pass entirely. basicToneUniforms scales each ±100 slider
 * to ±1, folds positive dehaze into contrast, blacks and saturation, and adds a 3 × 3 calibration
 * matrix only when a calibration slider is set.
 */
#include "render/basic_tone.h"

#include "model/color_math.h"

#include <algorithm>

namespace brelo {
namespace {

constexpr int kBasicToneKind = 100;

bool calibrationInUse(const BasicSettings& b)
{
    return b.redHue != 0 || b.redSaturation != 0 || b.greenHue != 0 || b.greenSaturation != 0 || b.blueHue != 0 ||
           b.blueSaturation != 0;
}

// Each primary turned by up to ±30° and desaturated down to 0.4; rows normalised so
// that neutral greys stay neutral.
std::array<double, 9> calibrationMatrix(const BasicSettings& b)
{
    auto primary = [](double base, double hue, double saturation) {
        // Each primary is rebuilt at lightness 0.5 from its base hue of 0, 120 or 240; saturation
        // above zero clamps at full, so only negative values change it.
        return hslToRgb(base + hue / 100 * 30, clamp(1 + saturation / 100 * 0.6, 0, 1), 0.5);
    };
    const RGBColor columns[3] = {primary(0, b.redHue, b.redSaturation), primary(120, b.greenHue, b.greenSaturation),
                                 primary(240, b.blueHue, b.blueSaturation)};
    std::array<double, 9> m{};
    for (int row = 0; row < 3; ++row) {
        auto channel = [row](const RGBColor& c) { return row == 0 ? c.r : row == 1 ? c.g : c.b; };
        double sum = 0;
        // The columns are the three adjusted primaries, so row r holds their channel r; dividing
        // by the row sum makes each row add to 1, and a row summing to about zero is left
        // undivided.
        for (int col = 0; col < 3; ++col) sum += m[row * 3 + col] = channel(columns[col]);
        if (sum > 0.000001)
            for (int col = 0; col < 3; ++col) m[row * 3 + col] /= sum;
    }
    return m;
}

} // namespace

bool basicToneIsIdle(const BasicSettings& b)
{
    // Highlights at or below zero count as idle because basicToneUniforms clamps p[1] at zero, so
    // negative highlights change nothing in this pass.
    return b.contrast == 0 && b.highlights <= 0 && b.whites == 0 && b.blacks == 0 && b.dehaze == 0 &&
           b.vibrance == 0 && b.saturation == 0 && b.shadowTint == 0 && !calibrationInUse(b);
}

LayerUniforms basicToneUniforms(const BasicSettings& b)
{
    // Positive dehaze also acts here: more contrast and saturation, deeper blacks.
    const double d = b.dehaze > 0 ? b.dehaze / 100 : 0;
    LayerUniforms u;
    u.kind = kBasicToneKind;
    u.p[0] = float(std::clamp(b.contrast / 100 + 0.35 * d, -1.0, 1.5));
    u.p[1] = float(std::max(0.0, b.highlights / 100));
    u.p[2] = float(b.whites / 100);
    u.p[3] = float(b.blacks / 100 - 0.3 * d);
    u.p[4] = float(b.dehaze / 100);
    u.p[5] = float(b.vibrance / 100);
    u.p[6] = float(b.saturation / 100 + 0.25 * d);
    u.p[7] = float(b.shadowTint / 100);
    if (calibrationInUse(b)) {
        const std::array<double, 9> m = calibrationMatrix(b);
        // p[8] flags that p[9] to p[17] hold the matrix, row by row.
        u.p[8] = 1;
        for (int i = 0; i < 9; ++i) u.p[9 + i] = float(m[i]);
    }
    return u;
}

} // namespace brelo
