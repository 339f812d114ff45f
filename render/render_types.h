#pragma once

#include <cstdint>
#include <optional>

namespace brelo {

// An uploaded source image, top row first. Belongs to whoever uploaded it, who frees
// it with Renderer::dispose.
struct SourceTexture {
    std::uint32_t tex = 0; // the GL texture name
    int width = 0;
    int height = 0;
};

// A rectangle in pixels, origin top left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const PixelRect&) const = default;
};

// What a caller passes with each render.
struct RenderOptions {
    // The whole reference image this render is a part or a version of; its long side
    // scales every neighbourhood radius and the grain.
    int refWidth = 0;
    int refHeight = 0;
    // Reference-image position of the processed region's top-left pixel, so that
    // vignette and grain of tiles and details line up with the whole image.
    double originX = 0;
    double originY = 0;
    std::optional<PixelRect> srcRect; // region of the source to process; absent: all of it
    std::optional<PixelRect> crop;    // window of the processed region to output; absent: all of it
    int outWidth = 0;                 // the output pass resamples the window to this size
    int outHeight = 0;
};

} // namespace brelo
