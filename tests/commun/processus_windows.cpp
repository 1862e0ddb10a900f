#include "processus_essai.hpp"

#include <windows.h>
// After windows.h.
#include <psapi.h>
#include <tlhelp32.h>

namespace essai {

std::size_t fils_du_processus() {
  const HANDLE instantane = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (instantane == INVALID_HANDLE_VALUE) return 0;
  const DWORD processus = ::GetCurrentProcessId();
  std::size_t fils = 0;
  THREADENTRY32 entree{};
  entree.dwSize = sizeof entree;
  for (BOOL suite = ::Thread32First(instantane, &entree); suite; suite = ::Thread32Next(instantane, &entree)) {
    fils += entree.th32OwnerProcessID == processus;
  }
  ::CloseHandle(instantane);
  return fils;
}

std::size_t memoire_residente_kio() {
  PROCESS_MEMORY_COUNTERS compteurs{};
  if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &compteurs, sizeof compteurs)) return 0;
  return compteurs.WorkingSetSize / 1024;
}

}  // namespace essai
