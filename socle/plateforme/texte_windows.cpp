/*
 * Converts text by calling each Win32 conversion twice, first for the length and then to fill a
 * string of that size; system messages are fetched as UTF-16 and go through the same conversion.
 */
#include "socle/plateforme/texte_windows.hpp"

#include <windows.h>

namespace veldor::plateforme {

std::wstring utf16(std::string_view utf8) {
  // The Win32 call treats a zero source length as an error, so empty text is answered here.
  if (utf8.empty()) return {};
  const int taille = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring sortie(static_cast<std::size_t>(taille), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), sortie.data(), taille);
  return sortie;
}

std::string utf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int taille =
      ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
  std::string sortie(static_cast<std::size_t>(taille), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), sortie.data(), taille, nullptr,
                        nullptr);
  return sortie;
}

std::string message_systeme(unsigned long code) {
  wchar_t* texte = nullptr;
  const DWORD longueur = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&texte), 0, nullptr);
  if (longueur == 0 || texte == nullptr) return "erreur système " + std::to_string(code);
  std::wstring_view vue(texte, longueur);
  // "Accès refusé.\r\n" becomes "Accès refusé": the final dot goes too, so that the text can be
  // placed inside a longer sentence.
  while (!vue.empty() && (vue.back() == L'\n' || vue.back() == L'\r' || vue.back() == L' ' || vue.back() == L'.')) {
    vue.remove_suffix(1);
  }
  // Copied out before the buffer is freed, because `vue` points into it.
  std::string message = utf8(vue);
  ::LocalFree(texte);
  return message;
}

}  // namespace veldor::plateforme
