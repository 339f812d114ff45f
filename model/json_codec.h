#pragma once

// Reading and writing typed records through their declared fields. Writing keeps
// the declared field order; reading copies over defaults only the members whose JSON
// type fits, so a stray text never lands where a number is expected.

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace brelo {

using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

template <class R>
concept FieldRecord = requires { R::fields(); };

// Integral values are written without a fraction (100, not 100.0), as readers of the
// JSON form expect; values JSON cannot hold become null.
inline OrderedJson jsonNumber(double v)
{
    if (!std::isfinite(v)) return nullptr;
    if (v == std::floor(v) && std::abs(v) < 9007199254740992.0) return static_cast<std::int64_t>(v);
    return v;
}

inline OrderedJson writeJson(double v) { return jsonNumber(v); }
inline OrderedJson writeJson(int v) { return v; }
inline OrderedJson writeJson(bool v) { return v; }
inline OrderedJson writeJson(const std::string& v) { return v; }
template <class T>
OrderedJson writeJson(const std::optional<T>& v);
template <class T, std::size_t N>
OrderedJson writeJson(const std::array<T, N>& list);
template <class T>
OrderedJson writeJson(const std::vector<T>& list);
template <FieldRecord R>
OrderedJson writeJson(const R& record);

template <class T>
OrderedJson writeJson(const std::optional<T>& v)
{
    return v ? writeJson(*v) : OrderedJson(nullptr);
}

template <class T, std::size_t N>
OrderedJson writeJson(const std::array<T, N>& list)
{
    OrderedJson out = OrderedJson::array();
    for (const auto& item : list) out.push_back(writeJson(item));
    return out;
}

template <class T>
OrderedJson writeJson(const std::vector<T>& list)
{
    OrderedJson out = OrderedJson::array();
    for (const auto& item : list) out.push_back(writeJson(item));
    return out;
}

template <FieldRecord R>
OrderedJson writeJson(const R& record)
{
    OrderedJson out = OrderedJson::object();
    std::apply([&](const auto&... f) { ((out[std::string(f.key)] = writeJson(record.*(f.member))), ...); },
               R::fields());
    return out;
}

// Each readJson returns whether the value had a fitting type; when it did not, the
// target keeps what it held (its default).
inline bool readJson(const Json& j, double& out)
{
    if (!j.is_number()) return false;
    out = j.get<double>();
    return true;
}

inline bool readJson(const Json& j, bool& out)
{
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

inline bool readJson(const Json& j, std::string& out)
{
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

template <class T>
bool readJson(const Json& j, std::optional<T>& out);
template <class T, std::size_t N>
bool readJson(const Json& j, std::array<T, N>& out);
template <class T>
bool readJson(const Json& j, std::vector<T>& out);
template <FieldRecord R>
bool readJson(const Json& j, R& out);

template <class T>
bool readJson(const Json& j, std::optional<T>& out)
{
    if (j.is_null()) {
        out.reset();
        return true;
    }
    T value{};
    if (!readJson(j, value)) return false;
    out = std::move(value);
    return true;
}

// A fixed-length list replaces the default element by element; missing or mistyped
// elements keep their defaults, so the length the renderer relies on always holds.
template <class T, std::size_t N>
bool readJson(const Json& j, std::array<T, N>& out)
{
    if (!j.is_array()) return false;
    for (std::size_t i = 0; i < N && i < j.size(); ++i) readJson(j[i], out[i]);
    return true;
}

// A variable list replaces the default whole; elements of the wrong type are dropped.
template <class T>
bool readJson(const Json& j, std::vector<T>& out)
{
    if (!j.is_array()) return false;
    std::vector<T> list;
    list.reserve(j.size());
    for (const auto& item : j) {
        T value{};
        if (readJson(item, value)) list.push_back(std::move(value));
    }
    out = std::move(list);
    return true;
}

template <FieldRecord R>
bool readJson(const Json& j, R& out)
{
    if (!j.is_object()) return false;
    std::apply(
        [&](const auto&... f) {
            (
                [&](const auto& field) {
                    if (const auto it = j.find(field.key); it != j.end()) readJson(*it, out.*(field.member));
                }(f),
                ...);
        },
        R::fields());
    return true;
}

} // namespace brelo
