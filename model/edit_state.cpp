/*
 * Implements EditState equality, the default state and its summary text. Crops compare by value.
 * Shared parts compare first by pointer and then by content, so parts shared between states need
 * no deep comparison.
 */
#include "edit_state.h"

#include <algorithm>

namespace brelo {

namespace {

template <class T>
bool sameOrEqual(const Shared<T>& a, const Shared<T>& b)
{
    if (a == b) return true;
    // Two null pointers are already equal at the first check; exactly one null is unequal.
    return a && b && *a == *b;
}

} // namespace

const Shared<BasicSettings>& EditState::defaultBasic()
{
    // A single shared instance: every default-constructed state points at it, so two untouched
    // states compare equal at the pointer check.
    static const Shared<BasicSettings> basic = share(BasicSettings{});
    return basic;
}

bool EditState::operator==(const EditState& other) const
{
    return crop == other.crop && sameOrEqual(basic, other.basic) &&
           std::equal(layers.begin(), layers.end(), other.layers.begin(), other.layers.end(),
                      sameOrEqual<AdjustmentLayer>);
}

EditState defaultEditState() { return {}; }

bool isUnedited(const EditState& state)
{
    // Dereferences basic, so the state must hold a non-null basic pointer.
    return state.layers.empty() && isDefaultBasic(*state.basic) && isIdentityCrop(state.crop);
}

std::string editSummary(const EditState& state)
{
    std::vector<std::string> parts;
    if (const auto n = state.layers.size(); n > 0) {
        const std::string count = std::to_string(n);
        parts.push_back(currentLanguage() == Language::zh ? count + " 个调整图层"
                                                          : count + " adjustment layer" + (n == 1 ? "" : "s"));
    }
    if (!isDefaultBasic(*state.basic)) parts.emplace_back(localized({"基础调整", "Basic"}));
    if (parts.empty()) return std::string(localized({"无调整", "No adjustments"}));
    std::string text = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) text += " · " + parts[i];
    return text;
}

} // namespace brelo
