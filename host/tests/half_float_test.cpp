#include "host/half_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

using namespace brelo::host;

TEST(HalfFloat, RoundsToNearestEven)
{
    struct Case {
        float value;
        std::uint16_t half;
    };
    const Case cases[] = {
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {1.0f + 0x1p-11f, 0x3C00}, // tie: stays on the even 1.0
        {1.0f + 3 * 0x1p-11f, 0x3C02}, // tie: up to the even neighbour
        {1.0f + 0x1p-11f + 0x1p-20f, 0x3C01}, // just past the tie
        {65504.0f, 0x7BFF}, // largest half
        {65519.0f, 0x7BFF},
        {0x1p-14f, 0x0400}, // smallest normal
        {0x1p-14f - 0x1p-26f, 0x0400}, // a subnormal rounding up into the normals
        {0x1p-24f, 0x0001}, // smallest subnormal
        {0x1p-25f, 0x0000}, // tie: down to the even zero
        {3 * 0x1p-25f, 0x0002}, // tie: up to the even 2 units
        {0x1p-26f, 0x0000},
    };
    for (const Case& c : cases) EXPECT_EQ(halfFromFloat(c.value), c.half) << std::hexfloat << c.value;
}

TEST(HalfFloat, OverflowGivesInfinityAndNanStaysNan)
{
    EXPECT_EQ(halfFromFloat(65520.0f), 0x7C00); // tie between 65504 and 2^16: the even side overflows
    EXPECT_EQ(halfFromFloat(1e10f), 0x7C00);
    EXPECT_EQ(halfFromFloat(-1e10f), 0xFC00);
    EXPECT_EQ(halfFromFloat(INFINITY), 0x7C00);
    EXPECT_EQ(halfFromFloat(std::nanf("")), 0x7E00);
    EXPECT_EQ(halfFromFloat(-std::nanf("")), 0xFE00);
    EXPECT_TRUE(std::isnan(floatFromHalf(halfFromFloat(std::bit_cast<float>(0x7F800001u))))); // signalling
}

TEST(HalfFloat, EveryHalfSurvivesTheRoundTrip)
{
    for (std::uint32_t h = 0; h <= 0xFFFF; ++h) {
        if ((h & 0x7C00) == 0x7C00 && (h & 0x3FF) != 0) continue; // NaNs are quieted
        ASSERT_EQ(halfFromFloat(floatFromHalf(static_cast<std::uint16_t>(h))), h) << std::hex << h;
    }
}

// Where the processor has F16C this compares the hardware with the portable routine.
TEST(HalfFloat, BatchConversionMatchesTheScalarOne)
{
    std::vector<float> values;
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4093) values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    values.resize(values.size() - values.size() % 8 + 5); // and a tail shorter than a vector
    std::vector<std::uint16_t> halves(values.size());
    halvesFromFloats(values.data(), halves.data(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(halves[i], halfFromFloat(values[i])) << std::hex << std::bit_cast<std::uint32_t>(values[i]);
    }
}
