#pragma once

// The fixed catalogue offered to agents: tools, resources, the prompt and the server's
// instructions. The texts live in catalogue/ and are compiled in (embed_texts.cmake).

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace brelo::mcp::catalogue {

nlohmann::json tools();     // the 23 tools, in order
nlohmann::json resources(); // {uri, name, description, mimeType} entries
nlohmann::json prompts();   // the one prompt, auto-color-grade
std::string_view instructions();

struct ResourceContent {
    std::string mimeType;
    std::string_view text;
};
// The resource at `uri`, or nothing for an unknown uri.
std::optional<ResourceContent> readResource(std::string_view uri);

// The prompt `name` written out with `arguments` ({description, messages}), or nothing
// for an unknown prompt.
std::optional<nlohmann::json> getPrompt(std::string_view name, const nlohmann::json& arguments);

} // namespace brelo::mcp::catalogue
