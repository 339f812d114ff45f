#pragma once

#include <string>

namespace brelo {

// A random version-4 UUID in canonical lower-case form (36 characters), from the
// system's cryptographic random source, or std::random_device when that fails.
// Safe to call from any thread.
std::string newID();

} // namespace brelo
