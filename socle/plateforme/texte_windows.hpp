// UTF-8 (everywhere in this program) to and from UTF-16 (Win32's wide
// calls), and the system's own descriptions of its error codes.
#pragma once

#include <string>
#include <string_view>

namespace veldor::plateforme {

std::wstring utf16(std::string_view utf8);
std::string utf8(std::wstring_view utf16);

// The system's message for a Win32 or Winsock error code, in the user's
// language, without its final line break.
std::string message_systeme(unsigned long code);

}  // namespace veldor::plateforme
