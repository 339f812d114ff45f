#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace brelo {

// A parsed 3D colour lookup table of a .cube file.
struct CubeLUT {
    int size = 0;            // lattice points per axis (N >= 2)
    std::vector<float> data; // N³ × 3 output colours, red index fastest, then green, then blue
    std::array<double, 3> domainMin{0, 0, 0};
    std::array<double, 3> domainMax{1, 1, 1};
};

// Throws Error("noSize") without a usable LUT_3D_SIZE, Error("badData") when the data
// lines are too few. Callers replace these internal texts by their own messages.
// Unknown keywords and text after a line's third number are ignored; a leading
// UTF-8 byte-order mark is skipped.
CubeLUT parseCube(std::string_view text);

// The .cube text of a baked lattice (N³ × 4 floats, RGBA; alpha is not written),
// numbers with six decimals whatever the C locale. Throws Error when the lattice is
// shorter than the size requires.
std::string writeCube(const std::vector<float>& lattice, int size, std::string_view title);

} // namespace brelo
