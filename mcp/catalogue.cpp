/*
 * Serves the fixed agent catalogue from texts compiled in as string views. tools, resources and
 * prompts each parse the catalogue JSON again and return one section of it. A resource is read
 * only when it has both embedded text and a catalogue entry, and that entry supplies its mime
 * type. The prompt is written out by splicing the caller's goal into the grading text.
 */
#include "catalogue.h"

#include <string>

namespace brelo::mcp {

namespace texts {
extern const std::string_view catalogueJson;
extern const std::string_view instructions;
extern const std::string_view editStateSchema;
extern const std::string_view builtinPresets;
extern const std::string_view autoColorGrade;
} // namespace texts

namespace catalogue {
namespace {

// Built afresh for every request, as cheap as it is: the catalogue never changes.
nlohmann::json section(const char* name) { return nlohmann::json::parse(texts::catalogueJson).at(name); }

// The entry of `list` whose `key` member is `value`.
std::optional<nlohmann::json> entryWith(const nlohmann::json& list, const char* key, std::string_view value)
{
    // Returns a copy of the first match. at() throws if an entry lacks the key, and a non-string
    // value throws on get.
    for (const auto& entry : list) {
        if (entry.at(key).get<std::string_view>() == value)
            return entry;
    }
    return std::nullopt;
}

// Only these two URIs have text behind them.
std::optional<std::string_view> resourceText(std::string_view uri)
{
    if (uri == "brelo://schema/edit-state")
        return texts::editStateSchema;
    if (uri == "brelo://presets/builtin")
        return texts::builtinPresets;
    return std::nullopt;
}

std::string gradingPromptText(std::string_view goal)
{
    constexpr std::string_view placeholder = "{goal}";
    const std::string_view text = texts::autoColorGrade;
    // Only the first "{goal}" is replaced.
    const auto at = text.find(placeholder);
    return std::string(text.substr(0, at)).append(goal).append(text.substr(at + placeholder.size()));
}

} // namespace

nlohmann::json tools() { return section("tools"); }
nlohmann::json resources() { return section("resources"); }
nlohmann::json prompts() { return section("prompts"); }
std::string_view instructions() { return texts::instructions; }

std::optional<ResourceContent> readResource(std::string_view uri)
{
    const auto text = resourceText(uri);
    const auto entry = entryWith(resources(), "uri", uri);
    // An entry without text, or text without an entry, both give nothing.
    if (!text || !entry)
        return std::nullopt;
    return ResourceContent{(*entry)["mimeType"].get<std::string>(), *text};
}

std::optional<nlohmann::json> getPrompt(std::string_view name, const nlohmann::json& arguments)
{
    // The catalogue holds one prompt, the grading workflow.
    if (!entryWith(prompts(), "name", name))
        return std::nullopt;
    // Anything other than an object whose goal is a string falls back to the default goal.
    const auto goal = arguments.is_object() && arguments.contains("goal") && arguments["goal"].is_string()
        ? arguments["goal"].get<std::string>()
        : std::string("balanced, natural color grade");
    const nlohmann::json message = {
        {"role", "user"},
        {"content", {{"type", "text"}, {"text", gradingPromptText(goal)}}},
    };
    return nlohmann::json{
        {"description", "Closed-loop color grading workflow in Brelo"},
        {"messages", nlohmann::json::array({message})},
    };
}

} // namespace catalogue
} // namespace brelo::mcp
