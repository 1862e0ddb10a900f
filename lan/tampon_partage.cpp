#include "lan/tampon_partage.hpp"

#include "lan/gzip.hpp"

#include <exception>

namespace veldor::lan {

const Deflate* TamponPartage::deflate() const {
  std::call_once(compression_, [this] {
    try {
      Deflate compresse = deflater(octets_);
      if (compresse.octets.size() < octets_.size()) deflate_ = std::move(compresse);
    } catch (const std::exception&) {
      // Without memory for it, the bytes go out as they are.
    }
  });
  return deflate_ ? &*deflate_ : nullptr;
}

}  // namespace veldor::lan
