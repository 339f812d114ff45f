/*
 * Routes each Model Context Protocol method name to a handler through a static name table. The
 * housekeeping methods answer from the catalogue without touching the editor; tools/call is the
 * only one that goes through EditorLink. Every handler returns an Outcome, and a failure there
 * becomes an error reply in the message loop.
 */
#include "methods.h"

#include "catalogue.h"
#include "tool_result.h"

#include <functional>
#include <map>

namespace brelo::mcp {
namespace {

using nlohmann::json;

// The member `name` of `params` when it is a string.
std::optional<std::string> stringMember(const json& params, const char* name)
{
    // Non-object params, a missing member and a non-string value all give nothing, so each caller
    // needs a single check for every malformed shape.
    if (!params.is_object() || !params.contains(name) || !params[name].is_string())
        return std::nullopt;
    return params[name].get<std::string>();
}

Outcome initialize(const json&, EditorLink&)
{
    // params are ignored; the reply is the same whatever protocol version the client asked for.
    return Outcome::success({
        {"protocolVersion", "2024-11-05"},
        {"capabilities",
            {
                {"tools", {{"listChanged", false}}},
                {"resources", {{"subscribe", false}, {"listChanged", false}}},
                {"prompts", {{"listChanged", false}}},
            }},
        {"serverInfo", {{"name", "BreloMCP"}, {"version", "1.0.0"}}},
        {"instructions", catalogue::instructions()},
    });
}

Outcome ping(const json&, EditorLink&) { return Outcome::success(json::object()); }

Outcome listTools(const json&, EditorLink&) { return Outcome::success({{"tools", catalogue::tools()}}); }

// The tool name is not checked against the catalogue: the editor answers unknown ones.
Outcome callTool(const json& params, EditorLink& editor)
{
    const auto name = stringMember(params, "name");
    if (!name)
        return Outcome::failure("Missing tool name");
    // params is an object here, since stringMember succeeded. Missing arguments become {}, which
    // the editor then receives as params.
    const json arguments = params.contains("arguments") ? params["arguments"] : json::object();
    // An editor failure still makes a successful JSON-RPC reply: toolResult folds it into the tool
    // result, which the tests show as isError true with "Error: " text.
    return Outcome::success(toolResult(*name, editor.callEditor(*name, arguments)));
}

Outcome listResources(const json&, EditorLink&) { return Outcome::success({{"resources", catalogue::resources()}}); }

Outcome readResource(const json& params, EditorLink&)
{
    const auto uri = stringMember(params, "uri");
    if (!uri)
        return Outcome::failure("Missing uri");
    const auto resource = catalogue::readResource(*uri);
    if (!resource)
        return Outcome::failure("Resource not found");
    // The contents array holds exactly this one entry.
    const json content = {{"uri", *uri}, {"mimeType", resource->mimeType}, {"text", resource->text}};
    return Outcome::success({{"contents", json::array({content})}});
}

Outcome listPrompts(const json&, EditorLink&) { return Outcome::success({{"prompts", catalogue::prompts()}}); }

Outcome getPrompt(const json& params, EditorLink&)
{
    // A missing or non-string name is passed on as an empty name rather than refused here.
    const auto name = stringMember(params, "name").value_or("");
    // Unlike callTool, this checks is_object first, because params need not be an object when name
    // was absent.
    const json arguments = params.is_object() && params.contains("arguments") ? params["arguments"] : json::object();
    auto prompt = catalogue::getPrompt(name, arguments);
    if (!prompt)
        return Outcome::failure("Unknown prompt");
    return Outcome::success(std::move(*prompt));
}

using Method = std::function<Outcome(const json&, EditorLink&)>;

// Built once, on first use. std::less<> lets find take other string types without building a
// std::string.
const std::map<std::string, Method, std::less<>>& methods()
{
    static const std::map<std::string, Method, std::less<>> table = {
        {"initialize", initialize},
        {"ping", ping},
        {"tools/list", listTools},
        {"tools/call", callTool},
        {"resources/list", listResources},
        {"resources/read", readResource},
        {"prompts/list", listPrompts},
        {"prompts/get", getPrompt},
    };
    return table;
}

} // namespace

// Lookup is exact and case-sensitive; an unknown name fails with the name in the message.
Outcome handleMethod(const std::string& method, const json& params, EditorLink& editor)
{
    const auto found = methods().find(method);
    if (found == methods().end())
        return Outcome::failure("Method not supported: " + method);
    return found->second(params, editor);
}

} // namespace brelo::mcp
