// Agent methods on the view, measurements of the photo, and output files.
#include "agent_handler.h"

#include "agent_params.h"
#include "editor_controller.h"
#include "text_format.h"
#include "ui_texts.h"

#include "imaging/color_sampling.h"
#include "imaging/image_analysis.h"
#include "model/color_text.h"
#include "model/error.h"
#include "model/white_balance.h"

#include <algorithm>
#include <cmath>

namespace brelo {

using namespace agent;

namespace {

std::pair<double, double> pointOf(const OrderedJson& params)
{
    const auto x = number(params, "x"), y = number(params, "y");
    // No range check happens here; the values go to the sampler as given.
    if (!x || !y) throw Error("Missing 'x' and 'y' in 0...1");
    return {*x, *y};
}

// Format, quality and long edge of the export methods.
ExportRequest exportRequest(const OrderedJson& params)
{
    // Matching ignores case, so "png", "Png" and "PNG" all pick PNG. An unrecognised name, or no
    // name, gives JPEG.
    std::string format = text(params, "format").value_or("jpeg");
    std::transform(format.begin(), format.end(), format.begin(), [](unsigned char ch) { return std::toupper(ch); });
    ExportRequest request;
    request.format = format == "PNG" ? ExportFormat::png : format == "WEBP" ? ExportFormat::webp
                   : format == "TIFF" ? ExportFormat::tiff : ExportFormat::jpeg;
    // The 0.92 default puts quality on a 0–1 scale. max_side is rounded to the nearest pixel, so
    // 1999.6 becomes 2000; when absent, the request's own default stays.
    request.quality = number(params, "quality").value_or(0.92);
    if (const auto side = number(params, "max_side")) request.maxSide = static_cast<int>(std::lround(*side));
    return request;
}

std::string formatId(ExportFormat format) { return std::string(formatInfo(format).id); }

} // namespace

void AgentHandler::setView(const OrderedJson& params, const AgentReply& reply)
{
    // Any compare_mode other than "split" or "off" is ignored, not rejected.
    if (const auto mode = text(params, "compare_mode"); mode == "split" || mode == "off") c_.compareMode = *mode;
    // 0 becomes 0.02 and 1.5 becomes 0.98.
    if (const auto v = number(params, "split_position")) c_.splitPosition = std::clamp(*v, 0.02, 0.98);
    if (const auto v = flag(params, "show_original")) c_.showOriginal = *v;
    if (const auto v = flag(params, "show_inspector")) c_.showInspector = *v;
    // A text zoom takes precedence over a numeric one. "100%" and "actual" call a toggle rather
    // than setting a fixed level, and any other text does nothing.
    if (const auto zoom = text(params, "zoom")) {
        if (*zoom == "fit")
            c_.zoomToFit();
        else if (*zoom == "100%" || *zoom == "actual")
            c_.toggleActualSize();
    } else if (const auto z = number(params, "zoom")) {
        c_.setZoom(*z);
    }
    // The direct field writes above send no signal of their own, so one change signal follows all
    // of them.
    c_.emitChanged();
    reply.ok({{"compare_mode", c_.compareMode},
              {"split_position", c_.splitPosition},
              {"show_original", c_.showOriginal},
              {"zoom", c_.zoom()}});
}

void AgentHandler::getImageAnalysis(const OrderedJson& params, const AgentReply& reply)
{
    requireImage();
    // Any source other than "original" means the preview.
    const std::string source = text(params, "source") == "original" ? "original" : "preview";
    waitForPreview([this, reply, source] {
        Json result{{"file_name", c_.fileName()}, {"source", source}, {"width", c_.imageWidth()}, {"height", c_.imageHeight()}};
        // When no preview exists even after the wait, the preview source falls back to the
        // original bitmap.
        const SharedBitmap image = source == "original" ? c_.originalImage() : (c_.previewImage() ? c_.previewImage() : c_.originalImage());
        // With neither bitmap, the reply carries only the name, source and size.
        if (image) {
            const bool preview = source == "preview";
            // For the preview, the controller's existing histogram is reused when present;
            // otherwise one is computed from the chosen bitmap.
            const Histogram histogram = preview && c_.histogram() ? *c_.histogram() : analysisHistogram(*image);
            result.update(imageAnalysisJson(*image, histogram, preview));
        }
        reply.ok(result);
    });
}

void AgentHandler::sampleColor(const OrderedJson& params, const AgentReply& reply)
{
    requireImage();
    const auto [x, y] = pointOf(params);
    const bool original = text(params, "source") == "original";
    waitForPreview([this, reply, x = x, y = y, original] {
        // Unlike getImageAnalysis, this has no fallback: a preview still missing after the wait is
        // a failure.
        const SharedBitmap image = original ? c_.originalImage() : c_.previewImage();
        if (!image) {
            reply.fail("Image not rendered yet");
            return;
        }
        const RGBColor color = brelo::sampleColor(*image, x, y);
        reply.ok({{"r", color.r}, {"g", color.g}, {"b", color.b}, {"hex", colorToHex(color)}});
    });
}

void AgentHandler::autoWhiteBalance(const OrderedJson& params, const AgentReply& reply)
{
    requireImage();
    // Uses the original decode without waiting, so the balance is solved from the unedited colour,
    // as an eyedropper pick is.
    if (!c_.originalImage()) throw Error("Image not rendered yet");
    const auto [x, y] = pointOf(params);
    const RGBColor sampled = brelo::sampleColor(*c_.originalImage(), x, y);
    const WhiteBalance wb = solveWhiteBalance(sampled);
    // Clears the layer selection and selects basic tab 1. Temperature and tint are then set in one
    // setBasic call, which makes a single state change.
    c_.selectLayer(std::nullopt);
    c_.setActiveBasicTab(1);
    c_.setBasic([&](BasicSettings& b) {
        b.temperature = wb.temperature;
        b.tint = wb.tint;
    });
    c_.showToast(formatText(texts::agent::whiteBalance, {{"t", std::to_string(wb.temperature)}, {"n", std::to_string(wb.tint)}}));
    reply.ok({{"temperature", wb.temperature}, {"tint", wb.tint}, {"sampled_hex", colorToHex(sampled)}});
}

void AgentHandler::renderPreview(const OrderedJson& params, const AgentReply& reply)
{
    requireImage();
    // The long edge defaults to kAgentPreviewLongEdge and rounds to the nearest pixel, so 800.4
    // becomes 800.
    const int side = static_cast<int>(std::lround(number(params, "max_side").value_or(kAgentPreviewLongEdge)));
    const auto preview = c_.renderPreviewJPEG(side);
    if (!preview) throw Error("Failed to render preview");
    Json result{{"width", preview->width}, {"height", preview->height}, {"mime_type", "image/jpeg"}, {"base64", preview->base64}};
    const auto output = nonEmptyText(params, "output_path");
    // Without output_path, the image is returned inline only. With it, the same result plus the
    // path is sent once the write succeeds, and a failed write calls fail instead.
    if (!output) {
        reply.ok(result);
        return;
    }
    result["output_path"] = *output;
    host::whenDone(
        c_.files().writeFile(*output, preview->bytes), &context_, [reply, result] { reply.ok(result); }, reply.fail);
}

void AgentHandler::exportPhoto(const OrderedJson& params, const AgentReply& reply)
{
    requireImage();
    const auto output = nonEmptyText(params, "output_path");
    if (!output) throw Error("Missing 'output_path'");
    const ExportRequest request = exportRequest(params);
    // The export reports its own failure by toast; the agent gets the result either way.
    c_.exportToPath(*output, request, [reply, output = *output, format = formatId(request.format)] {
        reply.ok({{"output_path", output}, {"format", format}});
    });
}

void AgentHandler::batchExport(const OrderedJson& params, const AgentReply& reply)
{
    requireImage();
    const auto folder = nonEmptyText(params, "output_dir");
    if (!folder) throw Error("Missing 'output_dir'");
    c_.exportAllToDirectory(*folder, exportRequest(params),
                            [reply, folder = *folder](std::vector<std::string> files, std::optional<std::string> error) {
                                // One callback ends the batch: an error fails the whole request,
                                // and otherwise files lists what was written.
                                if (error)
                                    reply.fail(*error);
                                else
                                    reply.ok({{"output_dir", folder}, {"count", files.size()}, {"files", files}});
                            });
}

void AgentHandler::exportLut(const OrderedJson& params, const AgentReply& reply)
{
    requireImage();
    const auto output = nonEmptyText(params, "output_path");
    if (!output) throw Error("Missing 'output_path'");
    // The size defaults to kDefaultLUTSize and rounds to the nearest integer. The reply is sent
    // straight after exportLUTToPath returns, so only an exception from it becomes a failure.
    const int size = static_cast<int>(std::lround(number(params, "size").value_or(kDefaultLUTSize)));
    c_.exportLUTToPath(*output, size);
    reply.ok({{"output_path", *output}, {"size", size}});
}

} // namespace brelo
