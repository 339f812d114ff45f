/*
 * Makes the bridge secret for each launch from system randomness and compares offered tokens
 * against it.
 */
#include "bridge_token.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <sys/random.h>
#include <system_error>

namespace brelo::host {

std::string newBridgeToken()
{
    std::array<std::uint8_t, 32> bytes;
    for (std::size_t filled = 0; filled < bytes.size();) {
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        // EINTR and short reads loop until all 32 bytes are filled; any other failure throws.
        if (got < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "getrandom");
        if (got > 0)
            filled += static_cast<std::size_t>(got);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string token;
    for (const auto byte : bytes) {
        // High nibble first, then low, so each byte becomes two lowercase hex digits.
        token.push_back(digits[byte >> 4]);
        token.push_back(digits[byte & 0xF]);
    }
    return token;
}

bool tokenMatches(std::string_view offered, std::string_view expected)
{
    // The length is no secret (every token has 64 digits); the contents are.
    if (offered.size() != expected.size())
        return false;
    unsigned char difference = 0;
    // ORs every byte difference instead of returning early, so the time depends only on the
    // length.
    for (std::size_t i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(offered[i] ^ expected[i]);
    return difference == 0;
}

} // namespace brelo::host
