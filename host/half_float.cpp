/*
 * Converts between 32-bit floats and binary16 bit patterns by bit arithmetic, rounding to nearest
 * with ties to even. The bulk conversion uses F16C instructions when the processor reports AVX and
 * F16C at run time. Otherwise, and for any tail of fewer than eight samples, it uses the scalar
 * conversion.
 */
#include "half_float.h"

#include <bit>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define BRELO_HAVE_F16C_PATH 1
#endif

namespace brelo::host {

namespace {

// Rounds the bits of `value` below `shift` away, to nearest with ties to even.
std::uint32_t roundShift(std::uint32_t value, int shift)
{
    const std::uint32_t kept = value >> shift;
    const std::uint32_t rest = value & ((1u << shift) - 1);
    const std::uint32_t half = 1u << (shift - 1);
    // With shift 2, 0b1010 keeps 2 with a rest of 2, an exact tie, and stays 2 because 2 is even;
    // 0b1110 keeps 3 with the same tie and becomes 4. Shift must be 1 to 31 for the masks to be
    // defined.
    return kept + (rest > half || (rest == half && (kept & 1)) ? 1 : 0);
}

#ifdef BRELO_HAVE_F16C_PATH
__attribute__((target("avx,f16c"))) void halvesF16C(const float* in, std::uint16_t* out, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // Eight floats become eight halves in one instruction, rounding to nearest even like the
        // scalar path.
        const __m128i h = _mm256_cvtps_ph(_mm256_loadu_ps(in + i), _MM_FROUND_TO_NEAREST_INT);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), h);
    }
    for (; i < n; ++i) out[i] = halfFromFloat(in[i]);
}

bool hasF16C()
{
    // Tested once, on first use; the static local's initialisation is thread-safe.
    static const bool has = __builtin_cpu_supports("avx") && __builtin_cpu_supports("f16c");
    return has;
}
#endif

} // namespace

std::uint16_t halfFromFloat(float f)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    const auto sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000);
    const std::uint32_t magnitude = bits & 0x7FFFFFFF;
    // Any magnitude above infinity's pattern is a NaN; 0x7E00 sets the quiet bit and the top ten
    // payload bits are kept.
    if (magnitude > 0x7F800000) return sign | 0x7E00 | ((magnitude >> 13) & 0x3FF); // NaN
    // 0x477FF000 is 65520, the midpoint between 65504 and the next step 65536; that tie rounds to
    // even, which is upward, and infinity also lands here.
    if (magnitude >= 0x477FF000) return sign | 0x7C00; // rounds past 65504
    if (magnitude >= 0x38800000) { // a normal half: rebias the exponent, round the mantissa
        // Subtracting 0x38000000 lowers the exponent field by 112 (127 − 15) and leaves the
        // mantissa; a rounding carry moves into the exponent. For 1.0f, 0x3F800000 becomes
        // 0x07800000, which >> 13 is 0x3C00.
        return sign | static_cast<std::uint16_t>(roundShift(magnitude - 0x38000000, 13));
    }
    // 0x33000000 is 2^-25. It falls through, rounds as an exact tie with shift 24 and gives 0 by
    // ties to even.
    if (magnitude < 0x33000000) return sign; // below half the smallest subnormal
    // A subnormal half counts units of 2^-24.
    const int exponent = static_cast<int>(magnitude >> 23);
    const std::uint32_t mantissa = (magnitude & 0x7FFFFF) | 0x800000;
    // The implicit one is restored and the shift, 126 − exponent, spans 14 to 24 here. For 2^-24
    // the exponent is 103 and the shift is 23, so 0x800000 becomes 1.
    return sign | static_cast<std::uint16_t>(roundShift(mantissa, 126 - exponent));
}

float floatFromHalf(std::uint16_t h)
{
    const std::uint32_t sign = std::uint32_t(h & 0x8000) << 16;
    const std::uint32_t exponent = (h >> 10) & 0x1F;
    const std::uint32_t mantissa = h & 0x3FF;
    if (exponent == 0x1F) return std::bit_cast<float>(sign | 0x7F800000 | (mantissa << 13));
    if (exponent != 0) return std::bit_cast<float>(sign | ((exponent + 112) << 23) | (mantissa << 13));
    // A subnormal half is its mantissa in units of 2^-24, exact in a float; the sign is applied
    // afterwards so 0x8000 gives −0.0f.
    const float subnormal = static_cast<float>(mantissa) * 0x1p-24f;
    return sign ? -subnormal : subnormal;
}

void halvesFromFloats(const float* in, std::uint16_t* out, std::size_t n)
{
#ifdef BRELO_HAVE_F16C_PATH
    if (hasF16C()) {
        halvesF16C(in, out, n);
        return;
    }
#endif
    for (std::size_t i = 0; i < n; ++i) out[i] = halfFromFloat(in[i]);
}

} // namespace brelo::host
