/*
 * Renders the canvas preview at the preview texture's size. When a crop is displayed, both the
 * edited and the original bitmaps are transformed to match it, and the histogram is recomputed
 * from the pixels actually shown.
 */
#include "preview_render.h"

#include "model/crop_geometry.h"

namespace brelo {

PreviewRender renderPreview(Renderer& renderer, const SourceTexture& preview, const SharedBitmap& original,
                            const EditState& state, const CropTransform& displayedCrop)
{
    RenderOptions options;
    options.refWidth = options.outWidth = preview.width;
    options.refHeight = options.outHeight = preview.height;
    PreviewRender out;
    // The callback receives the renderer's reduced copy; its histogram stands unless the crop
    // branch below replaces it.
    Bitmap rendered = renderer.renderBitmap(preview, state, options, [&](const std::uint8_t* rgba, int w, int h) {
        out.histogram = computeHistogram(rgba, w, h);
    });
    if (isIdentityCrop(displayedCrop)) {
        out.preview = share(std::move(rendered));
        // With no crop, the caller's original is shared as it is, without a transform.
        out.original = original;
        return out;
    }
    Bitmap shown = transformBitmap(rendered, displayedCrop);
    out.histogram = computeHistogram(shown.pixels.data(), shown.width, shown.height);
    out.preview = share(std::move(shown));
    out.original = share(transformBitmap(*original, displayedCrop));
    return out;
}

} // namespace brelo
