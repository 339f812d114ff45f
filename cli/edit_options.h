#pragma once

#include "options.h"

#include "model/looks.h"

namespace brelo::cli {

// The built-in look of that key; an Error naming the known keys otherwise.
BuiltInLook lookByKey(const std::string& key);

// The edit chosen with --preset FILE or --look KEY; unedited without either.
EditState editFromOptions(const Options& options);

} // namespace brelo::cli
