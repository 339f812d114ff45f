#pragma once

#include <optional>
#include <string_view>

namespace brelo {

// The range that the editing controls offer and the agent schema publishes.
// The model itself never clamps to it.
struct Range {
    double min;
    double max;
};

// One field of a record, declared once: its JSON key, where it lives, and (for
// numbers) its range. JSON reading and writing, normalisation and the agent schema
// all walk these declarations instead of naming fields again.
template <class Record, class T>
struct Field {
    std::string_view key;
    T Record::*member;
    std::optional<Range> range = std::nullopt;
};

template <class Record, class T>
constexpr Field<Record, T> field(std::string_view key, T Record::*member)
{
    return {key, member};
}

// For lists of numbers the range applies to every element.
template <class Record, class T>
constexpr Field<Record, T> field(std::string_view key, T Record::*member, double min, double max)
{
    return {key, member, Range{min, max}};
}

} // namespace brelo
