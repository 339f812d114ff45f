/*
 * Renders the agent's JPEG view of a photo from its preview texture, sized relative to the full
 * photo rather than the preview. The crop is then applied, and the result is encoded with its
 * base64 text alongside.
 */
#include "preview_jpeg.h"

#include "encode_image.h"

#include "model/crop_geometry.h"

#include <algorithm>
#include <cmath>

namespace brelo {

namespace {

// Rounds half up and keeps at least one pixel: a side of 3000 at scale 0.2 gives 600.
int scaledSide(int side, double scale) { return std::max(1, static_cast<int>(std::floor(side * scale + 0.5))); }

} // namespace

PreviewJPEG renderPreviewJPEG(Renderer& renderer, const SourceTexture& preview, int fullWidth, int fullHeight,
                              const EditState& state, int maxSide)
{
    // The scale is capped at 1. A 6000 × 4000 photo with maxSide 1024 scales by about 0.1707,
    // giving 1024 × 683, while an 800 × 600 photo stays 800 × 600.
    const double scale = std::min(1.0, static_cast<double>(maxSide) / std::max(fullWidth, fullHeight));
    RenderOptions options;
    // The reference stays the preview's size while the output is the scaled full size, so the
    // renderer resamples between them.
    options.refWidth = preview.width;
    options.refHeight = preview.height;
    options.outWidth = scaledSide(fullWidth, scale);
    options.outHeight = scaledSide(fullHeight, scale);
    Bitmap image = std::get<Bitmap>(renderer.renderPixels(preview, state, options, 8));
    if (!isIdentityCrop(state.crop)) image = transformBitmap(image, state.crop);

    // A quality of 0.9 becomes 90.
    QByteArray bytes = encodeImage(image, "jpeg", static_cast<int>(std::lround(kAgentPreviewQuality * 100)));
    std::string base64 = bytes.toBase64().toStdString();
    return {image.width, image.height, std::move(bytes), std::move(base64)};
}

} // namespace brelo
