/*
 * Computes SHA-256 digests over data given in one or several pieces. ajouter cuts the input into
 * 64-byte blocks and keeps the incomplete rest, compresser folds each block into the running
 * state, and terminer pads the message through ajouter and writes the state out. The padding stays
 * in the state, so an object serves for one message only; sha256_hex does it all for bytes already
 * in memory.
 */
#include "lan/sha256.hpp"

#include "lan/jetons.hpp"

#include <algorithm>

namespace veldor::lan {

namespace {

constexpr std::array<std::uint32_t, 64> k{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must lie from 1 to 31, as a shift by 32 is undefined; the calls here use 2 to 25.
constexpr std::uint32_t rotation(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

Sha256::Sha256()
    : h_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::compresser(const std::uint8_t* bloc) {
  std::array<std::uint32_t, 64> w;
  for (std::size_t t = 0; t < 16; ++t) {
    // Big-endian whatever the machine: bytes 01 02 03 04 give 0x01020304. Widened first, as a byte
    // shifted by 24 could overflow int.
    w[t] = std::uint32_t{bloc[4 * t]} << 24 | std::uint32_t{bloc[4 * t + 1]} << 16 |
           std::uint32_t{bloc[4 * t + 2]} << 8 | std::uint32_t{bloc[4 * t + 3]};
  }
  for (std::size_t t = 16; t < 64; ++t) {
    const std::uint32_t s0 = rotation(w[t - 15], 7) ^ rotation(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const std::uint32_t s1 = rotation(w[t - 2], 17) ^ rotation(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  // Copies: h_ keeps its old value until the sums at the end need it.
  auto [a, b, c, d, e, f, g, h] = h_;
  for (std::size_t t = 0; t < 64; ++t) {
    const std::uint32_t t1 =
        h + (rotation(e, 6) ^ rotation(e, 11) ^ rotation(e, 25)) + ((e & f) ^ (~e & g)) + k[t] + w[t];
    const std::uint32_t t2 = (rotation(a, 2) ^ rotation(a, 13) ^ rotation(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    // From h down, so that each variable is read before it is overwritten.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  const std::array<std::uint32_t, 8> travail{a, b, c, d, e, f, g, h};
  for (std::size_t i = 0; i < 8; ++i) h_[i] += travail[i];
}

void Sha256::ajouter(std::string_view octets) {
  longueur_ += octets.size();
  const auto* p = reinterpret_cast<const std::uint8_t*>(octets.data());
  std::size_t reste = octets.size();
  // With 40 bytes waiting and 100 arriving, 24 complete the block, 64 are taken straight from the
  // input and 12 wait.
  if (dans_bloc_ > 0) {
    const std::size_t pris = std::min(reste, bloc_.size() - dans_bloc_);
    std::copy_n(p, pris, bloc_.begin() + static_cast<std::ptrdiff_t>(dans_bloc_));
    dans_bloc_ += pris;
    p += pris;
    reste -= pris;
    if (dans_bloc_ < bloc_.size()) return;
    compresser(bloc_.data());
    dans_bloc_ = 0;
  }
  // Whole blocks straight from the input, without a copy.
  for (; reste >= bloc_.size(); p += bloc_.size(), reste -= bloc_.size()) compresser(p);
  std::copy_n(p, reste, bloc_.begin());
  dans_bloc_ = reste;
}

std::array<std::uint8_t, 32> Sha256::terminer() {
  // Taken before the padding, which ajouter adds to longueur_.
  const std::uint64_t bits = longueur_ * 8;
  // A 1 bit, zeros up to 56 bytes modulo 64, then the length in bits, big-endian.
  std::array<char, 72> remplissage{};
  remplissage[0] = static_cast<char>(0x80);
  // With 3 bytes waiting, 53 + 8 fill the block; with 60 the length no longer fits, and 60 + 8
  // reach the end of a second one. 56 waiting is the longest case, 72 bytes in all.
  const std::size_t zeros = (dans_bloc_ < 56 ? 56 : 120) - dans_bloc_;
  for (int i = 0; i < 8; ++i) remplissage[zeros + static_cast<std::size_t>(i)] = static_cast<char>(bits >> (56 - 8 * i));
  ajouter(std::string_view(remplissage.data(), zeros + 8));
  std::array<std::uint8_t, 32> empreinte;
  for (std::size_t i = 0; i < 8; ++i) {
    for (std::size_t j = 0; j < 4; ++j) empreinte[4 * i + j] = static_cast<std::uint8_t>(h_[i] >> (24 - 8 * j));
  }
  return empreinte;
}

std::string sha256_hex(std::string_view octets) {
  Sha256 calcul;
  calcul.ajouter(octets);
  return hexadecimal(calcul.terminer());
}

}  // namespace veldor::lan
