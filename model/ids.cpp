/*
 * Produces random version-4 UUID strings: sixteen bytes come from getrandom, or from
 * std::random_device when that call fails. The version and variant bits are then forced, and the
 * bytes are printed as lower-case hex in 8-4-4-4-12 groups.
 */
#include "ids.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <random>
#include <sys/random.h>

namespace brelo {

namespace {

using UuidBytes = std::array<std::uint8_t, 16>;

bool fillFromSystem(UuidBytes& bytes)
{
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may return fewer bytes than asked, so the loop resumes at the offset reached.
        // An interrupted call retries; any other error or zero result returns false, and newID
        // falls back.
        const ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        filled += std::size_t(n);
    }
    return true;
}

void fillFromRandomDevice(UuidBytes& bytes)
{
    std::random_device device;
    for (auto& byte : bytes) byte = std::uint8_t(device());
}

} // namespace

std::string newID()
{
    UuidBytes bytes;
    if (!fillFromSystem(bytes)) fillFromRandomDevice(bytes);
    bytes[6] = std::uint8_t((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = std::uint8_t((bytes[8] & 0x3F) | 0x80); // variant 10xx: 8, 9, a or b

    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    id.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give 32 digits plus 4 dashes, the 36 characters
        // reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
        id += kDigits[bytes[i] >> 4];
        id += kDigits[bytes[i] & 15];
    }
    return id;
}

} // namespace brelo
