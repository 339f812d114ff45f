#pragma once

#include "model/edit_state.h"
#include "render/renderer.h"

#include <QByteArray>

#include <string>

namespace brelo {

inline constexpr int kAgentPreviewLongEdge = 1024;
inline constexpr double kAgentPreviewQuality = 0.9;

struct PreviewJPEG {
    int width = 0;
    int height = 0;
    QByteArray bytes;
    std::string base64; // standard alphabet, padded
};

// The agent's view of a photo: the preview texture rendered whole as the canvas does,
// resampled to the photo's full size (`fullWidth` × `fullHeight`) scaled to fit
// `maxSide` (never below 1 pixel; beyond the preview's own size it enlarges), the
// crop applied, as JPEG. On the renderer's thread. Throws Error.
PreviewJPEG renderPreviewJPEG(Renderer& renderer, const SourceTexture& preview, int fullWidth, int fullHeight,
                              const EditState& state, int maxSide = kAgentPreviewLongEdge);

} // namespace brelo
