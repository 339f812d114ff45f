/*
 * Evaluates the tone curve directly and through a 4097-entry table that is built once, on the
 * first call to applyToneCurve. Inputs below 1 interpolate that table, and inputs from 1 up go
 * straight to toneCurve.
 */
#include "raw_tone_curve.h"

#include <array>
#include <cmath>

namespace brelo::host {

namespace {

constexpr int kTableSteps = 4096;

float encodeSrgb(float a)
{
    return a <= 0.0031308f ? 12.92f * a : 1.055f * std::pow(a, 0.41666666f) - 0.055f;
}

float decodeSrgb(float b)
{
    return b <= 0.04045f ? b / 12.92f : std::pow((b + 0.055f) / 1.055f, 2.4f);
}

float contrastS(float e)
{
    return e < 0.5f ? 0.5f * std::pow(2.0f * e, 1.168f) : 1.0f - 0.5f * std::pow(2.0f * (1.0f - e), 1.168f);
}

using ToneTable = std::array<float, kTableSteps + 1>;

ToneTable buildTable()
{
    ToneTable table{};
    // Entry i holds T(i / 4096). The extra entry T(1) at index 4096 gives index 4095 a right
    // neighbour to interpolate toward.
    for (int i = 0; i < kTableSteps; ++i) table[i] = toneCurve(static_cast<float>(i) / kTableSteps);
    table[kTableSteps] = toneCurve(1.0f);
    return table;
}

} // namespace

float toneCurve(float x)
{
    x = x > 0.0f ? x : 0.0f; // a NaN counts as 0 too
    const float a = 1.9f * x / (0.9f * x + 1.0f);
    // From 1 up the shoulder value is returned as it is; x = 1 gives 1.9 / 1.9 = 1.
    if (a >= 1.0f) return a;
    return decodeSrgb(contrastS(encodeSrgb(a)));
}

float applyToneCurve(float v)
{
    static const ToneTable table = buildTable();
    v = v > 0.0f ? v : 0.0f;
    if (v >= 1.0f) return toneCurve(v);
    const float x = v * kTableSteps; // below 4096: v < 1 scales exactly
    // v < 1 keeps i at 4095 or less, so i + 1 stays inside the table. For v = 0.25, x = 1024, i =
    // 1024 and the fraction is 0.
    const int i = static_cast<int>(x);
    return table[i] + (table[i + 1] - table[i]) * (x - static_cast<float>(i));
}

} // namespace brelo::host
