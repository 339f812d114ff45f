/*
 * Tests parseCube and writeCube for the .cube lookup-table text format. Parser tests cover
 * comments, keyword lines, domains, line endings, a leading byte order mark, data-line tokenizing
 * and the two failure messages. Failures are reported through Error with the messages noSize and
 * badData. Writer tests fix the exact header and number format, check that a short lattice is
 * refused, and feed the writer's output back through the parser.
 */
#include "model/cube_lut.h"

#include "model/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace brelo {
namespace {

// The eight points of an identity lattice of size 2, red fastest.
constexpr const char* kIdentityData = "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

// Only Error is caught, so any other exception escapes and fails the test instead of being
// reported as a message.
std::string failureOf(const std::string& text)
{
    try {
        parseCube(text);
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

// The first number of each line is the line's index, so tests can tell which points the parser
// kept.
std::string dataLines(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i) lines += std::to_string(i) + " 0.5 1\n";
    return lines;
}

TEST(ParseCube, HeaderCommentsAndDomains)
{
    // Keyword lines may have leading and trailing spaces. 24 floats are eight points of three
    // channels each, with red changing fastest.
    const CubeLUT lut = parseCube("# a comment\n"
                                  "TITLE \"Warm\"\n"
                                  "  DOMAIN_MIN 0.1 0.2 0.3  \n"
                                  "DOMAIN_MAX 0.9 1.5 2\n"
                                  "LUT_3D_SIZE 2\n" +
                                  std::string(kIdentityData));
    EXPECT_EQ(lut.size, 2);
    EXPECT_EQ(lut.domainMin, (std::array<double, 3>{0.1, 0.2, 0.3}));
    EXPECT_EQ(lut.domainMax, (std::array<double, 3>{0.9, 1.5, 2}));
    ASSERT_EQ(lut.data.size(), 24u);
    EXPECT_EQ(std::vector<float>(lut.data.begin(), lut.data.begin() + 6), (std::vector<float>{0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(lut.data.back(), 1.0f);
}

TEST(ParseCube, LineEndingsAndBlankLinesDoNotMatter)
{
    const CubeLUT plain = parseCube("LUT_3D_SIZE 2\n" + std::string(kIdentityData));
    std::string windows = "LUT_3D_SIZE 2\r\n\r\n";
    // Each line break becomes CRLF followed by an empty line and a line of spaces. None of these
    // may change the result.
    for (char c : std::string(kIdentityData)) windows += c == '\n' ? std::string("\r\n\r\n   \r\n") : std::string(1, c);
    const CubeLUT fromWindows = parseCube(windows);
    EXPECT_EQ(fromWindows.size, plain.size);
    EXPECT_EQ(fromWindows.data, plain.data);
    // A UTF-8 byte order mark before the first keyword is skipped.
    EXPECT_EQ(parseCube("\xEF\xBB\xBFLUT_3D_SIZE 2\n" + std::string(kIdentityData)).data, plain.data);
}

TEST(ParseCube, Failures)
{
    struct Case {
        std::string name, text, error;
    };
    // A missing, 1D-only, unreadable or size-1 LUT_3D_SIZE gives noSize. A lattice that is too
    // short gives badData, and so does a size too large to hold, rather than noSize.
    const Case cases[] = {
        {"no size", kIdentityData, "noSize"},
        {"1D only", "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n", "noSize"},
        {"size 1", "LUT_3D_SIZE 1\n0 0 0\n", "noSize"},
        {"size without digits", "LUT_3D_SIZE two\n" + std::string(kIdentityData), "noSize"},
        {"size keyword alone", "LUT_3D_SIZE\n" + std::string(kIdentityData), "noSize"},
        {"one line short", "LUT_3D_SIZE 17\n" + dataLines(17 * 17 * 17 - 1), "badData"},
        {"huge size", "LUT_3D_SIZE 99999999999999999999\n" + std::string(kIdentityData), "badData"},
    };
    for (const Case& c : cases) EXPECT_EQ(failureOf(c.text), c.error) << c.name;
}

TEST(ParseCube, KeepsExactlyTheLatticeAndTheLastKeyword)
{
    // One extra data line past 17³ is dropped, so the last point kept is index 17³ − 1.
    const CubeLUT lut = parseCube("LUT_3D_SIZE 17\n" + dataLines(17 * 17 * 17 + 1));
    EXPECT_EQ(lut.size, 17);
    ASSERT_EQ(lut.data.size(), 17u * 17 * 17 * 3);
    EXPECT_EQ(lut.data[lut.data.size() - 3], float(17 * 17 * 17 - 1));

    // Later keyword lines replace earlier ones, even after the data.
    const CubeLUT replaced = parseCube("LUT_3D_SIZE 3\nDOMAIN_MAX 2 2 2\n" + std::string(kIdentityData) +
                                       "LUT_3D_SIZE 2.9\nDOMAIN_MAX 0.5 0.5 0.5\n");
    EXPECT_EQ(replaced.size, 2);
    EXPECT_EQ(replaced.domainMax, (std::array<double, 3>{0.5, 0.5, 0.5}));
}

TEST(ParseCube, DomainFallbacks)
{
    struct Case {
        std::string line;
        std::array<double, 3> min, max;
    };
    // In these cases an unreadable or zero DOMAIN_MAX entry falls back to 1 for that channel, and
    // an unreadable DOMAIN_MIN entry to 0. A negative minimum is kept.
    const Case cases[] = {
        {"DOMAIN_MAX 0 0 0", {0, 0, 0}, {1, 1, 1}},
        {"DOMAIN_MAX 0.5 x -0", {0, 0, 0}, {0.5, 1, 1}},
        {"DOMAIN_MIN a 0.1 -2", {0, 0.1, -2}, {1, 1, 1}},
        {"DOMAIN_MIN 0.1 0.2", {0, 0, 0}, {1, 1, 1}}, // too few tokens: ignored
    };
    for (const Case& c : cases) {
        const CubeLUT lut = parseCube(c.line + "\nLUT_3D_SIZE 2\n" + kIdentityData);
        EXPECT_EQ(lut.domainMin, c.min) << c.line;
        EXPECT_EQ(lut.domainMax, c.max) << c.line;
    }
}

TEST(ParseCube, DataLineRules)
{
    // Each line comes before an identity lattice: if it counts as data it becomes the
    // first point and pushes the identity's last point out.
    using Point = std::array<float, 3>;
    struct Case {
        std::string line;
        std::optional<Point> data; // none: the line is ignored
    };
    // Each number is the longest numeric prefix of its token, so 0.5x reads 0.5 and 1e reads 1.
    // Text after three numbers is ignored. Keyword lines never count as data. Lines with fewer
    // than three numbers, a NaN, a bare sign, a doubled sign or a bare dot are skipped.
    const Case cases[] = {
        {"0.25 0.5 0.75", Point{0.25f, 0.5f, 0.75f}},
        {"0.5x 1e-1 2E0 trailing text", Point{0.5f, 0.1f, 2}},
        {"+.5 -1 .25", Point{0.5f, -1, 0.25f}},
        {"1e 5 6", Point{1, 5, 6}},
        {"TITLE 1 2", std::nullopt},
        {"LUT_1D_SIZE 1 2", std::nullopt},
        {"0.1 0.2", std::nullopt},
        {"0.1 0.2 x", std::nullopt},
        {"0.1 nan 0.3", std::nullopt},
        {"- 1 2", std::nullopt},
        {"+-1 2 3", std::nullopt},
        {". 1 2", std::nullopt},
    };
    for (const Case& c : cases) {
        const CubeLUT lut = parseCube("LUT_3D_SIZE 2\n" + c.line + "\n" + kIdentityData);
        ASSERT_EQ(lut.data.size(), 24u) << c.line;
        const Point first{lut.data[0], lut.data[1], lut.data[2]};
        // A skipped line leaves the identity's first point, 0 0 0, at the front.
        EXPECT_EQ(first, c.data.value_or(Point{0, 0, 0})) << c.line;
    }
}

TEST(WriteCube, IdentityLatticeOfSizeTwo)
{
    // The writer takes four floats per point and writes only the first three. Points go out in the
    // order given, red fastest.
    std::vector<float> lattice;
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r) lattice.insert(lattice.end(), {float(r), float(g), float(b), 1});
    EXPECT_EQ(writeCube(lattice, 2, "warm-look"),
              "# Created by Brelo 墨澄\n"
              "TITLE \"warm-look\"\n"
              "LUT_3D_SIZE 2\n"
              "DOMAIN_MIN 0.0 0.0 0.0\n"
              "DOMAIN_MAX 1.0 1.0 1.0\n"
              "0.000000 0.000000 0.000000\n"
              "1.000000 0.000000 0.000000\n"
              "0.000000 1.000000 0.000000\n"
              "1.000000 1.000000 0.000000\n"
              "0.000000 0.000000 1.000000\n"
              "1.000000 0.000000 1.000000\n"
              "0.000000 1.000000 1.000000\n"
              "1.000000 1.000000 1.000000\n");
}

TEST(WriteCube, NumbersHaveSixDecimalsAndNoNegativeZero)
{
    // 32 floats make eight points of four. Both −0 and −1e-9 print as 0.000000 without a sign,
    // 0.1234567 rounds to 0.123457, and quotes inside the title are not escaped.
    const std::vector<float> lattice{-0.0f, -1e-9f, 0.1234567f, 0, 0.5f, 1, 0.0000004f, 0, 1, 0.25f, 0.75f, 0,
                                     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::string text = writeCube(lattice, 2, "t \"q\"");
    EXPECT_NE(text.find("TITLE \"t \"q\"\"\n"), std::string::npos);
    EXPECT_NE(text.find("\n0.000000 0.000000 0.123457\n0.500000 1.000000 0.000000\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("-0.000000"), std::string::npos);
}

TEST(WriteCube, RoundTripsThroughTheParserAtTheDefaultSize)
{
    constexpr int N = 33;
    std::vector<float> lattice;
    for (int i = 0; i < N * N * N; ++i)
        lattice.insert(lattice.end(), {float(i % 97) / 96, float(i % 89) / 88, float(i % 83) / 82, 1});
    const std::string text = writeCube(lattice, N, "default");
    // Five header lines plus one line per point, each ending in a newline.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5 + N * N * N);
    EXPECT_EQ(text.back(), '\n');

    const CubeLUT lut = parseCube(text);
    ASSERT_EQ(lut.size, N);
    ASSERT_EQ(lut.data.size(), std::size_t(N * N * N * 3));
    for (int i = 0; i < N * N * N; ++i)
        for (int ch = 0; ch < 3; ++ch) ASSERT_NEAR(lut.data[i * 3 + ch], lattice[i * 4 + ch], 6e-7) << i; // half a unit of the sixth decimal
}

TEST(WriteCube, RefusesAShortLattice)
{
    // A size-2 lattice needs 2³ · 4 = 32 floats, so 31 floats must throw.
    EXPECT_THROW(writeCube(std::vector<float>(31), 2, "short"), Error);
}

} // namespace
} // namespace brelo
