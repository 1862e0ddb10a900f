/*
 * Produces the parts of a gzip member, to be joined in order: header with stored blocks, raw
 * deflate data, trailer. The deflated part holds the final block, so no block may follow it. The
 * trailer's CRC must cover both parts uncompressed; crc32_enchaine derives it from their two CRCs
 * without reading the shared bytes again.
 */
#include "lan/gzip.hpp"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace veldor::lan {

namespace {

// Least significant byte first whatever the machine's own order: 0x01020304 gives 04 03 02 01.
void ajouter_le32(std::string& sortie, std::uint32_t valeur) {
  for (int octet = 0; octet < 4; ++octet) sortie += static_cast<char>((valeur >> (8 * octet)) & 0xff);
}

}  // namespace

Deflate deflater(std::string_view octets) {
  z_stream flux{};
  // -15: raw deflate, so the blocks can follow other blocks inside one gzip member.
  if (deflateInit2(&flux, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  Deflate resultat;
  // deflateBound gives the worst case, so a single deflate call with Z_FINISH has room to reach
  // the end of the stream.
  resultat.octets.resize(deflateBound(&flux, static_cast<uLong>(octets.size())));
  flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(octets.data()));
  flux.avail_in = static_cast<uInt>(octets.size());
  flux.next_out = reinterpret_cast<Bytef*>(resultat.octets.data());
  flux.avail_out = static_cast<uInt>(resultat.octets.size());
  const int etat = deflate(&flux, Z_FINISH);
  // total_out is read before deflateEnd, and the zlib state is released before the possible throw,
  // so a failure leaks nothing.
  resultat.octets.resize(flux.total_out);
  deflateEnd(&flux);
  if (etat != Z_STREAM_END) throw std::runtime_error("deflate");
  resultat.crc = crc32_de(octets);
  return resultat;
}

std::uint32_t crc32_de(std::string_view octets, std::uint32_t crc) {
  return static_cast<std::uint32_t>(
      crc32_z(crc, reinterpret_cast<const Bytef*>(octets.data()), static_cast<z_size_t>(octets.size())));
}

std::uint32_t crc32_enchaine(std::uint32_t crc_a, std::uint32_t crc_b, std::uint64_t taille_b) {
  return static_cast<std::uint32_t>(crc32_combine64(crc_a, crc_b, static_cast<z_off64_t>(taille_b)));
}

std::string debut_gzip(std::string_view octets) {
  // Magic, deflate, no flags, no time, no extra flags, unknown system.
  std::string sortie{'\x1f', '\x8b', '\x08', '\0', '\0', '\0', '\0', '\0', '\0', '\xff'};
  // A stored block writes its length in 16 bits. 70,000 bytes make blocks of 65,535 and 4,465,
  // each with 5 bytes in front, so 70,020 bytes with the 10-byte header.
  constexpr std::size_t bloc_max = 65535;
  sortie.reserve(sortie.size() + octets.size() + 5 * (octets.size() / bloc_max + 1));
  for (std::size_t debut = 0; debut < octets.size(); debut += bloc_max) {
    const auto taille = static_cast<std::uint16_t>(std::min(bloc_max, octets.size() - debut));
    // Stored block, not final; it starts and ends on a byte boundary.
    sortie += '\0';
    // The length, then its complement, which decoders check; both low byte first. A block of 5
    // bytes gives 05 00 FA FF.
    sortie += static_cast<char>(taille & 0xff);
    sortie += static_cast<char>(taille >> 8);
    sortie += static_cast<char>(~taille & 0xff);
    sortie += static_cast<char>((~taille >> 8) & 0xff);
    sortie.append(octets.substr(debut, taille));
  }
  return sortie;
}

std::string fin_gzip(std::uint32_t crc, std::uint64_t taille) {
  std::string sortie;
  ajouter_le32(sortie, crc);
  ajouter_le32(sortie, static_cast<std::uint32_t>(taille & 0xffffffffu));
  return sortie;
}

}  // namespace veldor::lan
