/*
 * Geometry of the zoomable photo view: fit scale, zoom limit, pan clamping and zooming about a
 * point, then the fraction of the photo on screen and the pixel rectangles a detail patch renders
 * from it. A pan is the offset of the photo's centre from the canvas centre, in layout pixels.
 */
#include "view_math.h"

#include <algorithm>
#include <cmath>

namespace brelo {

namespace {

constexpr double kDetailMargin = 0.03; // context around the visible part, of the long edge

// floor(v + 0.5), so 2.5 gives 3 and -2.5 gives -2, unlike std::round.
int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

} // namespace

double fitScale(const ViewSize& fitSize, int imageWidth) { return imageWidth > 0 ? fitSize.width / imageWidth : 1; }

// Scale 0 is guarded by 0.0001; for example, scale 0.25 gives max(4, 16) = 16.
double maxZoom(double scale) { return std::max(4.0, 4 / std::max(scale, 0.0001)); }

ViewPoint clampedPan(const ViewPoint& pan, double zoom, const ViewSize& fitSize, const ViewSize& viewSize)
{
    // Half the overhang plus the slack; it is 0 when the photo is narrower than the view by more
    // than twice the slack, and the photo then stays centred.
    const double limitX = std::max(0.0, (fitSize.width * zoom - viewSize.width) / 2 + kPanSlack);
    const double limitY = std::max(0.0, (fitSize.height * zoom - viewSize.height) / 2 + kPanSlack);
    return {std::clamp(pan.x, -limitX, limitX), std::clamp(pan.y, -limitY, limitY)};
}

ViewPoint panAbout(const ViewPoint& anchor, const ViewPoint& pan, double oldZoom, double newZoom)
{
    const double ratio = newZoom / oldZoom;
    // Scales the distance from the anchor to the photo's centre by the zoom ratio; oldZoom must
    // not be 0.
    return {anchor.x - (anchor.x - pan.x) * ratio, anchor.y - (anchor.y - pan.y) * ratio};
}

std::optional<VisiblePart> visiblePart(const ViewSize& fitSize, const ViewSize& viewSize, double zoom,
                                       const ViewPoint& pan, double devicePixelRatio)
{
    const double W = fitSize.width * zoom, H = fitSize.height * zoom;
    const double left = viewSize.width / 2 + pan.x - W / 2;
    const double top = viewSize.height / 2 + pan.y - H / 2;
    const double x0 = std::max(0.0, -left), y0 = std::max(0.0, -top);
    const double x1 = std::min(W, viewSize.width - left), y1 = std::min(H, viewSize.height - top);
    // Empty when the photo lies entirely outside the canvas.
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return VisiblePart{{x0 / W, y0 / H, (x1 - x0) / W, (y1 - y0) / H}, (x1 - x0) * devicePixelRatio};
}

std::optional<DetailRender> detailRender(const VisiblePart& visible, int w, int h)
{
    const FractionRect& f = visible.fraction;
    PixelRect m{static_cast<int>(std::floor(f.x * w)), static_cast<int>(std::floor(f.y * h)),
                static_cast<int>(std::ceil(f.w * w)), static_cast<int>(std::ceil(f.h * h))};
    m.w = std::min(m.w, w - m.x);
    m.h = std::min(m.h, h - m.y);
    if (m.w < 2 || m.h < 2) return std::nullopt;
    // For example, a 6000×4000 source gets a margin of 180 px.
    const int margin = roundHalfUp(std::max(w, h) * kDetailMargin);
    const int sx = std::max(0, m.x - margin), sy = std::max(0, m.y - margin);
    const PixelRect source{sx, sy, std::min(w, m.x + m.w + margin) - sx, std::min(h, m.y + m.h + margin) - sy};
    // Never scales up: 800 device pixels over m.w = 1600 gives scale 0.5, so the output is half
    // size.
    const double scale = std::min(1.0, visible.devicePixels / m.w);
    return DetailRender{m, source, std::max(1, roundHalfUp(m.w * scale)), std::max(1, roundHalfUp(m.h * scale))};
}

} // namespace brelo
