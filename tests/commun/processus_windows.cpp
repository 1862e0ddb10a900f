/*
 * Walks a system snapshot of threads, either to count them or to describe each one by its
 * processor time and the place it has reached. The calling thread is listed but not examined.
 */
#include "processus_essai.hpp"

#include <windows.h>
// After windows.h.
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace essai {

namespace {

// Calls `visiter` with the id of each thread of this process.
template <typename Visiteur>
void pour_chaque_fil(Visiteur visiter) {
  // For threads the snapshot covers the whole system whatever process id is passed, hence the
  // owner test in the loop.
  const HANDLE instantane = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (instantane == INVALID_HANDLE_VALUE) return;
  const DWORD processus = ::GetCurrentProcessId();
  THREADENTRY32 entree{};
  // Thread32First fails unless the structure's size is filled in beforehand.
  entree.dwSize = sizeof entree;
  for (BOOL suite = ::Thread32First(instantane, &entree); suite; suite = ::Thread32Next(instantane, &entree)) {
    if (entree.th32OwnerProcessID == processus) visiter(entree.th32ThreadID);
  }
  ::CloseHandle(instantane);
}

std::uint64_t millisecondes(const FILETIME& duree) {
  // FILETIME counts units of 100 ns in two 32-bit halves, 10,000 to the millisecond: a low half of
  // 25,000 gives 2 ms.
  return ((static_cast<std::uint64_t>(duree.dwHighDateTime) << 32) | duree.dwLowDateTime) / 10'000;
}

// "module+0xdecalage" of an address of this process.
std::string lieu(DWORD64 adresse) {
  HMODULE module = nullptr;
  char nom[MAX_PATH] = "?";
  if (::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(adresse), &module)) {
    ::GetModuleFileNameA(module, nom, sizeof nom);
  }
  // When no module holds the address, `nom` stays "?" and `module` null, so the offset printed is
  // the whole address.
  const std::string chemin = nom;
  char decalage[32];
  std::snprintf(decalage, sizeof decalage, "+0x%llx",
                static_cast<unsigned long long>(adresse - reinterpret_cast<DWORD64>(module)));
  // Without a separator, find_last_of gives npos and npos + 1 wraps to 0, which keeps the whole
  // name.
  return chemin.substr(chemin.find_last_of("\\/") + 1) + decalage;
}

std::string etat_du_fil(DWORD id) {
  const HANDLE fil = ::OpenThread(THREAD_QUERY_INFORMATION | THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, id);
  if (fil == nullptr) return "inaccessible";
  std::string etat;
  FILETIME creation, fin, noyau, utilisateur;
  if (::GetThreadTimes(fil, &creation, &fin, &noyau, &utilisateur)) {
    etat = "processeur " + std::to_string(millisecondes(noyau) + millisecondes(utilisateur)) + " ms";
  }
  if (::SuspendThread(fil) != static_cast<DWORD>(-1)) {
    CONTEXT contexte{};
    contexte.ContextFlags = CONTEXT_CONTROL;
    if (::GetThreadContext(fil, &contexte)) etat += ", arrêté dans " + lieu(contexte.Rip);
    ::ResumeThread(fil);
  }
  ::CloseHandle(fil);
  return etat;
}

}  // namespace

std::size_t fils_du_processus() {
  std::size_t fils = 0;
  pour_chaque_fil([&](DWORD) { ++fils; });
  return fils;
}

std::string etat_des_fils() {
  std::string texte;
  const DWORD moi = ::GetCurrentThreadId();
  pour_chaque_fil([&](DWORD id) {
    // A thread that suspended itself would never reach its own ResumeThread, so the caller only
    // gets a label.
    texte += "  fil " + std::to_string(id) + " : " + (id == moi ? std::string("la sentinelle") : etat_du_fil(id)) + "\n";
  });
  return texte;
}

void terminer_sur_le_champ(int code) {
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(code));
  ::ExitProcess(static_cast<UINT>(code));
}

std::size_t memoire_residente_kio() {
  PROCESS_MEMORY_COUNTERS compteurs{};
  // The working set is counted in bytes, hence the division; a failed query answers 0.
  if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &compteurs, sizeof compteurs)) return 0;
  return compteurs.WorkingSetSize / 1024;
}

}  // namespace essai
