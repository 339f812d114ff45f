/*
 * Replaces each "{key}" in the current language's text with its value, one key at a time in the
 * order given.
 */
#include "text_format.h"

namespace brelo {

std::string formatText(const TextPair& text, std::initializer_list<std::pair<std::string_view, std::string>> values)
{
    std::string out(localized(text));
    for (const auto& [key, value] : values) {
        const std::string placeholder = "{" + std::string(key) + "}";
        // Resumes past the inserted value, so that value is not rescanned for this key.
        for (auto at = out.find(placeholder); at != std::string::npos; at = out.find(placeholder, at + value.size()))
            out.replace(at, placeholder.size(), value);
    }
    return out;
}

} // namespace brelo
