// gzip members (RFC 1952) assembled from pieces: bytes of one answer stored
// as they are, followed by shared bytes deflated once for every answer.
#pragma once

#include "lan/tampon_partage.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor::lan {

// Raw deflate at zlib's usual level.
Deflate deflater(std::string_view octets);

// CRC-32 of the bytes, continued from `crc` (0 to start).
std::uint32_t crc32_de(std::string_view octets, std::uint32_t crc = 0);

// CRC-32 of A followed by B, from those of A and B and the length of B.
std::uint32_t crc32_enchaine(std::uint32_t crc_a, std::uint32_t crc_b, std::uint64_t taille_b);

// The gzip header, then `octets` as stored (uncompressed, not final) blocks.
std::string debut_gzip(std::string_view octets);

// The gzip trailer: CRC-32 and length (modulo 2^32) of everything before compression.
std::string fin_gzip(std::uint32_t crc, std::uint64_t taille);

}  // namespace veldor::lan
