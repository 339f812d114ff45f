#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

namespace brelo::mcp {

// What a method or an editor call comes to: a JSON value, or the message of a failure.
class Outcome {
public:
    static Outcome success(nlohmann::json value) { return Outcome(std::move(value), {}, true); }
    static Outcome failure(std::string message) { return Outcome({}, std::move(message), false); }

    bool ok() const { return ok_; }
    const nlohmann::json& value() const { return value_; }
    const std::string& message() const { return message_; }

private:
    Outcome(nlohmann::json value, std::string message, bool ok)
        : value_(std::move(value)), message_(std::move(message)), ok_(ok) {}

    nlohmann::json value_;
    std::string message_;
    bool ok_;
};

} // namespace brelo::mcp
