#pragma once

#include <string_view>

namespace brelo {

enum class Language { zh, en };

// A user-facing text in both languages. Which one is shown is decided when the
// text is produced, so stored texts (a layer's name) keep the language they were made in.
struct TextPair {
    std::string_view zh;
    std::string_view en;
};

// The one language setting of the model; the interface drives it, everything that
// produces a display name reads it at the moment of the call.
Language currentLanguage();
void setCurrentLanguage(Language language);

std::string_view localized(const TextPair& text);

} // namespace brelo
