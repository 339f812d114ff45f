#pragma once

#include "histogram.h"

#include "model/edit_state.h"
#include "render/renderer.h"

namespace brelo {

// One render of a photo as the canvas shows it: the edited preview and the original
// with the displayed crop applied, and the histogram of the edited one.
struct PreviewRender {
    SharedBitmap preview;
    SharedBitmap original;
    Histogram histogram;
};

// Renders the preview texture whole with `state`; the histogram comes from the
// renderer's reduced copy, or, when `displayedCrop` is not the identity, from every
// pixel of the transformed preview.
PreviewRender renderPreview(Renderer& renderer, const SourceTexture& preview, const SharedBitmap& original,
                            const EditState& state, const CropTransform& displayedCrop);

} // namespace brelo
