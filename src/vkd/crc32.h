// CRC-32 (the common reflected polynomial 0xEDB88320), as the disc files use it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vkd {

// Continues a CRC: Crc32(Crc32(0, a), b) == Crc32 of a followed by b.
uint32_t Crc32(uint32_t crc, const void* data, size_t size);

// Whether a stored checksum matches. Fuzz builds accept any, so that damaged
// data reaches the checks behind the checksum.
inline bool ChecksumMatches(uint32_t stored, uint32_t computed) {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    (void)stored;
    (void)computed;
    return true;
#else
    return stored == computed;
#endif
}

} // namespace vkd
