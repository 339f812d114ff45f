/*
 * Typed readers for agent request parameters. Each one looks a key up and yields a value only when
 * the member exists with the expected JSON type, so a wrong type reads as absent rather than
 * throwing. nonEmptyText also treats "" as absent. truthy turns any JSON value into a flag.
 */
#pragma once

#include "model/json_codec.h"

#include <optional>
#include <string>

// Reading agent parameters: a member counts only when present with the right type.
namespace brelo::agent {

inline std::optional<double> number(const OrderedJson& params, const char* key)
{
    const auto it = params.find(key);
    if (it == params.end() || !it->is_number()) return std::nullopt;
    // Integers convert as well, so 5 reads as 5.0.
    return it->get<double>();
}

inline std::optional<std::string> text(const OrderedJson& params, const char* key)
{
    const auto it = params.find(key);
    if (it == params.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

inline std::optional<bool> flag(const OrderedJson& params, const char* key)
{
    const auto it = params.find(key);
    if (it == params.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

inline const OrderedJson* object(const OrderedJson& params, const char* key)
{
    const auto it = params.find(key);
    return it != params.end() && it->is_object() ? &*it : nullptr;
}

// A non-empty text member, or nothing.
inline std::optional<std::string> nonEmptyText(const OrderedJson& params, const char* key)
{
    auto value = text(params, key);
    if (value && value->empty()) return std::nullopt;
    return value;
}

// JavaScript's truthiness, which the agents' flags follow.
inline bool truthy(const OrderedJson& value)
{
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_string()) return !value.get_ref<const std::string&>().empty();
    // Null is false, and every object or array is true, even an empty one. For example, 0, "" and
    // false are false, while "0" is true.
    return value.is_object() || value.is_array();
}

} // namespace brelo::agent
