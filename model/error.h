#pragma once

#include <stdexcept>
#include <string>

namespace brelo {

// The one error type of Brelo's libraries: a single message text, ready to be shown
// to the user or passed back to an agent as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

} // namespace brelo
