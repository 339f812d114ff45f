/*
 * Assembles the image report as JSON from a histogram plus the tone and colour analyses. The
 * histogram is passed in, so the report can describe what was actually rendered. When no histogram
 * exists, analysisHistogram builds one from a copy reduced to 512 px. Each 256-bin series is
 * averaged into 16 bins of 16 entries each.
 */
#include "image_analysis.h"

#include "analysis_image.h"
#include "color_sampling.h"
#include "tone_analysis.h"

namespace brelo {

namespace {

nlohmann::json zoneJson(const ToneZone& z)
{
    return {{"ratio", z.ratio}, {"mean_luma", z.meanLuma}, {"mean_rgb", z.meanRgb}};
}

std::vector<double> bins16(const std::array<double, 256>& series)
{
    // The series is copied into a vector because reduceBins16 takes one; 256 entries give a step
    // of 16.
    return reduceBins16(std::vector<double>(series.begin(), series.end()));
}

} // namespace

Histogram analysisHistogram(const Bitmap& image)
{
    const Bitmap small = downscaleForAnalysis(image, 512);
    return computeHistogram(small.pixels.data(), small.width, small.height);
}

nlohmann::json imageAnalysisJson(const Bitmap& image, const Histogram& histogram, bool withColorStats)
{
    // The tone analysis reads the image for its means but takes percentiles from the luma counts
    // it is given, so the two can come from different pixel sets.
    const ToneAnalysis tones = analyzeTones(image, histogram.lumaCounts);
    nlohmann::json out{
        {"clip_low_ratio", histogram.clipLow},
        {"clip_high_ratio", histogram.clipHigh},
        {"histogram_luma_16bins", bins16(histogram.luma)},
        {"histogram_red_16bins", bins16(histogram.red)},
        {"histogram_green_16bins", bins16(histogram.green)},
        {"histogram_blue_16bins", bins16(histogram.blue)},
        {"rgb_mean", tones.rgbMean},
        {"saturation_mean", tones.saturationMean},
        {"color_cast_hint", tones.colorCastHint},
        {"near_black_ratio", tones.nearBlackRatio},
        {"near_white_ratio", tones.nearWhiteRatio},
        {"luma_p05", tones.lumaP05},
        {"luma_p95", tones.lumaP95},
        {"contrast_spread", tones.contrastSpread},
        {"shadows", zoneJson(tones.shadows)},
        {"midtones", zoneJson(tones.midtones)},
        {"highlights", zoneJson(tones.highlights)},
    };
    // The colour statistics need a separate pass over the image and are computed only on request.
    if (withColorStats) {
        const ColorStats stats = colorStats(image);
        out["ycbcr_mean"] = stats.mean;
        out["ycbcr_std"] = stats.std;
    }
    return out;
}

} // namespace brelo
