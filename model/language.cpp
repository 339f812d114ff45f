/*
 * Holds the single language setting in an atomic with relaxed ordering, since it guards no other
 * data; English until set.
 */
#include "language.h"

#include <atomic>

namespace brelo {

namespace {
std::atomic<Language> gLanguage{Language::en};
}

Language currentLanguage() { return gLanguage.load(std::memory_order_relaxed); }

void setCurrentLanguage(Language language) { gLanguage.store(language, std::memory_order_relaxed); }

std::string_view localized(const TextPair& text)
{
    return currentLanguage() == Language::zh ? text.zh : text.en;
}

} // namespace brelo
