// Bytes as base64 text (standard alphabet, "=" padding), for the bridge,
// which carries text only.
#pragma once

#include <string>
#include <string_view>

namespace veldor::lan {

std::string encoder_base64(std::string_view octets);

}  // namespace veldor::lan
