/*
 * Turns an Outcome into a tools/call result. A failure becomes a single text item prefixed "Error:
 * " with isError true. A success becomes its value printed with a two-space indent. A
 * render_preview value with string base64 and mime_type fields instead becomes an image item
 * followed by its other fields as text.
 */
#include "tool_result.h"

#include <string>

namespace brelo::mcp {
namespace {

using nlohmann::json;

json textItem(std::string text) { return {{"type", "text"}, {"text", std::move(text)}}; }

std::string indented(const json& value)
{
    try {
        // dump throws on strings that are not valid UTF-8; the catch puts "{}" in the text instead
        // of failing the whole reply.
        return value.dump(2);
    } catch (const json::exception&) {
        return "{}";
    }
}

bool isPreviewImage(std::string_view tool, const json& value)
{
    return tool == "render_preview" && value.is_object() && value.contains("base64") && value["base64"].is_string()
        && value.contains("mime_type") && value["mime_type"].is_string();
}

json previewContent(const json& value)
{
    json described = value;
    described.erase("base64"); // the agent gets the pixels once, as the image item
    const json image = {{"type", "image"}, {"data", value["base64"]}, {"mimeType", value["mime_type"]}};
    return json::array({image, textItem(indented(described))});
}

} // namespace

json toolResult(std::string_view tool, const Outcome& answer)
{
    if (!answer.ok())
        return {{"content", json::array({textItem("Error: " + answer.message())})}, {"isError", true}};
    const json& value = answer.value();
    const json content = isPreviewImage(tool, value) ? previewContent(value) : json::array({textItem(indented(value))});
    return {{"content", content}, {"isError", false}};
}

} // namespace brelo::mcp
