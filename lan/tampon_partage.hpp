// Bytes that many answers share (the snapshot, the interface's files): made
// once, never changed, written to every socket without a copy nor a lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace veldor::lan {

// Raw deflate blocks (the last one final) of some bytes, with their CRC-32.
struct Deflate {
  std::string octets;
  std::uint32_t crc = 0;
};

class TamponPartage {
 public:
  explicit TamponPartage(std::string octets) : octets_(std::move(octets)) {}
  TamponPartage(const TamponPartage&) = delete;
  TamponPartage& operator=(const TamponPartage&) = delete;

  const std::string& octets() const { return octets_; }

  // Compressed at the first call, by whichever thread asks first, then kept;
  // nothing when compressing would not make the bytes smaller or fails.
  const Deflate* deflate() const;

 private:
  std::string octets_;
  mutable std::once_flag compression_;
  mutable std::optional<Deflate> deflate_;
};

using Partage = std::shared_ptr<const TamponPartage>;

inline Partage partager(std::string octets) { return std::make_shared<const TamponPartage>(std::move(octets)); }

}  // namespace veldor::lan
