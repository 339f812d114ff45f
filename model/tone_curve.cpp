#include "tone_curve.h"

#include "color_math.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brelo {

namespace {

constexpr double kMinSpan = 1e-6; // keeps coincident x from dividing by zero

CurveTable identityRamp()
{
    CurveTable table;
    for (int i = 0; i < kCurveTableSize; ++i) table[i] = float(i / double(kCurveTableSize - 1));
    return table;
}

// One tangent per point: the mean of the neighbouring secants, zero at extrema and
// flat neighbours, then limited so that no segment overshoots (Fritsch–Carlson).
std::vector<double> monotoneTangents(const std::vector<CurvePoint>& p)
{
    const std::size_t n = p.size();
    std::vector<double> delta(n - 1);
    for (std::size_t k = 0; k + 1 < n; ++k)
        delta[k] = (p[k + 1].y - p[k].y) / std::max(p[k + 1].x - p[k].x, kMinSpan);

    std::vector<double> m(n);
    m[0] = delta[0];
    m[n - 1] = delta[n - 2];
    for (std::size_t k = 1; k + 1 < n; ++k)
        m[k] = delta[k - 1] * delta[k] <= 0 ? 0 : (delta[k - 1] + delta[k]) / 2;

    // Ascending order matters: a limited m[k + 1] is the start of the next segment.
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (std::abs(delta[k]) < 1e-9) {
            m[k] = m[k + 1] = 0;
            continue;
        }
        const double alpha = m[k] / delta[k];
        const double beta = m[k + 1] / delta[k];
        const double norm2 = alpha * alpha + beta * beta;
        if (norm2 > 9) {
            const double tau = 3 / std::sqrt(norm2);
            m[k] = tau * alpha * delta[k];
            m[k + 1] = tau * beta * delta[k];
        }
    }
    return m;
}

} // namespace

CurveTable buildCurveTable(std::span<const CurvePoint> points)
{
    if (points.size() < 2) return identityRamp();

    std::vector<CurvePoint> p(points.begin(), points.end());
    std::stable_sort(p.begin(), p.end(), [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
    const std::vector<double> m = monotoneTangents(p);
    const std::size_t last = p.size() - 1;

    CurveTable table;
    std::size_t k = 0; // segment of the previous sample; the samples only move right
    for (int i = 0; i < kCurveTableSize; ++i) {
        const double x = i / double(kCurveTableSize - 1);
        double value;
        if (x <= p[0].x) {
            value = p[0].y;
        } else if (x >= p[last].x) {
            value = p[last].y;
        } else {
            // A sample exactly on an inner point belongs to the segment on its left.
            while (k < last - 1 && x > p[k + 1].x) ++k;
            const double h = std::max(p[k + 1].x - p[k].x, kMinSpan);
            const double t = (x - p[k].x) / h;
            const double t2 = t * t;
            const double t3 = t2 * t;
            value = (2 * t3 - 3 * t2 + 1) * p[k].y + (t3 - 2 * t2 + t) * h * m[k] + (-2 * t3 + 3 * t2) * p[k + 1].y +
                    (t3 - t2) * h * m[k + 1];
        }
        table[i] = float(clamp(value));
    }
    return table;
}

double sampleCurveTable(const CurveTable& table, double x)
{
    const double f = clamp(x) * (kCurveTableSize - 1);
    const double i = std::floor(f);
    if (!(i < kCurveTableSize - 1)) return table[kCurveTableSize - 1]; // also a NaN input
    const auto at = std::size_t(i);
    return table[at] + (double(table[at + 1]) - table[at]) * (f - i);
}

bool isIdentityCurve(std::span<const CurvePoint> points)
{
    return points.size() == 2 && points[0] == CurvePoint{0, 0} && points[1] == CurvePoint{1, 1};
}

} // namespace brelo
