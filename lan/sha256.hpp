// SHA-256 (FIPS 180-4), to check that an uploaded file arrived whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor::lan {

class Sha256 {
 public:
  Sha256();
  void ajouter(std::string_view octets);
  // The digest of everything added; the object is spent afterwards.
  std::array<std::uint8_t, 32> terminer();

 private:
  void compresser(const std::uint8_t* bloc);

  std::array<std::uint32_t, 8> h_;
  std::array<std::uint8_t, 64> bloc_{};
  std::size_t dans_bloc_ = 0;
  std::uint64_t longueur_ = 0;  // bytes added
};

// 64 lowercase hexadecimal characters.
std::string sha256_hex(std::string_view octets);

}  // namespace veldor::lan
