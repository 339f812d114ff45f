#pragma once

#include "render/render_types.h"

#include <optional>

namespace brelo {

inline constexpr double kZoomThreshold = 1.05; // above it the view counts as zoomed in
inline constexpr double kPanSlack = 60;        // layout px the photo's edge may come inside the canvas

struct ViewSize {
    double width = 0;
    double height = 0;
    bool operator==(const ViewSize&) const = default;
};

struct ViewPoint {
    double x = 0;
    double y = 0;
    bool operator==(const ViewPoint&) const = default;
};

// A part of the photo as fractions of its width and height.
struct FractionRect {
    double x = 0, y = 0, w = 0, h = 0;
};

// Layout pixels per photo pixel at zoom 1.
double fitScale(const ViewSize& fitSize, int imageWidth);
// At most 400 % of real pixels, never less than four times the fitted view.
double maxZoom(double fitScale);
// Each coordinate limited so the photo's edge comes at most kPanSlack inside the canvas.
ViewPoint clampedPan(const ViewPoint& pan, double zoom, const ViewSize& fitSize, const ViewSize& viewSize);
// The pan that keeps the photo point under `anchor` (from the canvas centre) in place.
ViewPoint panAbout(const ViewPoint& anchor, const ViewPoint& pan, double oldZoom, double newZoom);

// The visible part of the zoomed photo and the device pixels it covers on screen,
// or nothing when none of it is visible.
struct VisiblePart {
    FractionRect fraction;
    double devicePixels; // device width of the visible part
};
std::optional<VisiblePart> visiblePart(const ViewSize& fitSize, const ViewSize& viewSize, double zoom,
                                       const ViewPoint& pan, double devicePixelRatio);

// What to render for a detail patch from a source of w × h: the visible rectangle
// `shown`, the rectangle with context `source`, and the output size (never more
// pixels than the source offers). Nothing when the visible part is under 2 px.
struct DetailRender {
    PixelRect shown;
    PixelRect source;
    int outWidth;
    int outHeight;
};
std::optional<DetailRender> detailRender(const VisiblePart& visible, int w, int h);

} // namespace brelo
