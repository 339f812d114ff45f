#include "cube_lut.h"

#include "error.h"

#include <array>
#include <charconv>
#include <optional>

namespace brelo {

namespace {

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The first tokens of a trimmed line; `count` stops at the capacity, which is all
// that the keyword and data rules need to know.
struct Tokens {
    std::array<std::string_view, 4> token;
    std::size_t count = 0;
};

Tokens splitTokens(std::string_view line)
{
    Tokens tokens;
    std::size_t pos = 0;
    while (tokens.count < tokens.token.size()) {
        while (pos < line.size() && isSpace(line[pos])) ++pos;
        if (pos == line.size()) break;
        const std::size_t start = pos;
        while (pos < line.size() && !isSpace(line[pos])) ++pos;
        tokens.token[tokens.count++] = line.substr(start, pos - start);
    }
    return tokens;
}

// The longest numeric prefix of a token ("0.5x" reads as 0.5), or nothing when the
// token does not begin with a number: an optional sign, then a digit or a point.
// from_chars rather than strtod: the host may set a locale whose decimal mark is a
// comma. A literal beyond double's range reads as 0.
std::optional<double> leadingNumber(std::string_view token)
{
    const std::size_t first = !token.empty() && (token[0] == '+' || token[0] == '-') ? 1 : 0;
    if (first == token.size() || !(isDigit(token[first]) || token[first] == '.')) return std::nullopt;
    if (token[0] == '+') token.remove_prefix(1); // from_chars accepts only '-'
    double value = 0;
    if (std::from_chars(token.data(), token.data() + token.size(), value).ec == std::errc::invalid_argument)
        return std::nullopt;
    return value;
}

// The integer at the start of a token, 0 when there is none; absurdly large sizes
// saturate and then fail for want of data.
long long leadingInteger(std::string_view token)
{
    bool negative = false;
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
        negative = token[0] == '-';
        token.remove_prefix(1);
    }
    constexpr long long kCeiling = 1'000'000'000;
    long long value = 0;
    for (std::size_t i = 0; i < token.size() && isDigit(token[i]) && value < kCeiling; ++i)
        value = value * 10 + (token[i] - '0');
    return negative ? -value : value;
}

std::string_view trim(std::string_view line)
{
    while (!line.empty() && isSpace(line.front())) line.remove_prefix(1);
    while (!line.empty() && isSpace(line.back())) line.remove_suffix(1);
    return line;
}

std::array<double, 3> domain(const Tokens& tokens, double fallback, bool zeroIsFallback)
{
    std::array<double, 3> values;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<double> v = leadingNumber(tokens.token[i + 1]);
        values[i] = !v || (zeroIsFallback && *v == 0) ? fallback : *v;
    }
    return values;
}

} // namespace

CubeLUT parseCube(std::string_view text)
{
    constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());

    CubeLUT lut;
    long long size = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && isLineBreak(text[pos])) ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && !isLineBreak(text[pos])) ++pos;
        const std::string_view line = trim(text.substr(start, pos - start));
        if (line.empty() || line.front() == '#') continue;

        const Tokens tokens = splitTokens(line);
        const std::string_view keyword = tokens.token[0];
        if (keyword == "LUT_3D_SIZE" && tokens.count >= 2) {
            size = leadingInteger(tokens.token[1]);
        } else if (keyword == "DOMAIN_MIN" && tokens.count >= 4) {
            lut.domainMin = domain(tokens, 0, false);
        } else if (keyword == "DOMAIN_MAX" && tokens.count >= 4) {
            lut.domainMax = domain(tokens, 1, true);
        } else if (tokens.count >= 3) {
            // Anything else with three leading numbers is data; other keywords
            // (TITLE, LUT_1D_SIZE, ...) and trailing text pass without error.
            const auto r = leadingNumber(tokens.token[0]);
            const auto g = leadingNumber(tokens.token[1]);
            const auto b = leadingNumber(tokens.token[2]);
            if (r && g && b) lut.data.insert(lut.data.end(), {float(*r), float(*g), float(*b)});
        }
    }

    if (size < 2) throw Error("noSize");
    const double needed = double(size) * double(size) * double(size) * 3;
    if (double(lut.data.size()) < needed) throw Error("badData");
    lut.size = int(size);
    lut.data.resize(std::size_t(needed));
    return lut;
}

std::string writeCube(const std::vector<float>& lattice, int size, std::string_view title)
{
    const std::size_t points = size > 0 ? std::size_t(size) * std::size_t(size) * std::size_t(size) : 0;
    if (size < 0 || lattice.size() < points * 4)
        throw Error("Cannot write a cube LUT of size " + std::to_string(size) + " from " +
                    std::to_string(lattice.size()) + " lattice values");

    std::string text;
    text.reserve(160 + title.size() + points * 27); // "0.xxxxxx 0.xxxxxx 0.xxxxxx\n"
    text += "# Created by Brelo 墨澄\n";
    text += "TITLE \"";
    text += title;
    text += "\"\nLUT_3D_SIZE " + std::to_string(size) + "\n";
    text += "DOMAIN_MIN 0.0 0.0 0.0\nDOMAIN_MAX 1.0 1.0 1.0\n";

    // to_chars is "%.6f" without the locale: a host that sets LC_NUMERIC must not turn
    // the decimal point into a comma.
    char buffer[64];
    for (std::size_t point = 0; point < points; ++point) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            const float v = lattice[point * 4 + channel];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
            std::string_view number(buffer, std::size_t(result.ptr - buffer));
            if (number == "-0.000000") number.remove_prefix(1);
            text += number;
            text += channel < 2 ? ' ' : '\n';
        }
    }
    return text;
}

} // namespace brelo
