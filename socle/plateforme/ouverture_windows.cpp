// Windows: ShellExecuteW on the target alone. No command interpreter reads
// it, so "&", "|" or quotes inside a link or a file name stay text; the
// opened program is not waited for (ShellExecuteW gives no process handle).
#include "socle/plateforme/ouverture.hpp"

#include "socle/plateforme/texte_windows.hpp"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

namespace veldor::plateforme {

namespace {

// Some handlers are COM objects: the calling thread needs COM for the call.
class ComDuFil {
 public:
  ComDuFil() : initialise_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
  ~ComDuFil() {
    if (initialise_) ::CoUninitialize();
  }
  ComDuFil(const ComDuFil&) = delete;
  ComDuFil& operator=(const ComDuFil&) = delete;

 private:
  bool initialise_;
};

}  // namespace

std::optional<std::string> ouvrir_avec_shell(const std::string& cible) {
  const ComDuFil com;
  const std::wstring cible_large = utf16(cible);
  const auto resultat = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, L"open", cible_large.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (resultat > 32) return std::nullopt;
  const DWORD erreur = ::GetLastError();
  return message_systeme(erreur != 0 ? erreur : static_cast<DWORD>(resultat));
}

}  // namespace veldor::plateforme
