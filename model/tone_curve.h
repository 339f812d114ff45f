#pragma once

#include "records.h"

#include <array>
#include <span>

namespace brelo {

// A tone curve sampled at 1024 evenly spaced inputs: entry i is the output for
// i / 1023, in 0..1. The renderer's curve texture rows have the same length.
inline constexpr int kCurveTableSize = 1024;
using CurveTable = std::array<float, kCurveTableSize>;

// The monotone cubic (Fritsch–Carlson) spline through the points, flat outside the
// first and last point. Points may come in any order; fewer than two give the
// identity ramp.
CurveTable buildCurveTable(std::span<const CurvePoint> points);

// Linear interpolation in the table; x is clamped to 0..1.
double sampleCurveTable(const CurveTable& table, double x);

// Exactly the two points (0, 0) and (1, 1), in that order.
bool isIdentityCurve(std::span<const CurvePoint> points);

} // namespace brelo
