#pragma once

#include <array>
#include <string_view>

namespace brelo::host {

// The camera raw file extensions the developer accepts, lower case, without dot.
inline constexpr std::array<std::string_view, 25> RAW_EXTENSIONS{
    "arw", "srf", "sr2", "cr2", "cr3", "crw", "nef", "nrw", "raf", "orf", "rw2", "rwl", "dng",
    "pef", "srw", "3fr", "fff", "iiq", "mef", "mos", "mrw", "erf", "kdc", "dcr", "x3f"};

} // namespace brelo::host
