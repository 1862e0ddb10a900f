// Failed sign-in, salt and join attempts, counted per identifier and per
// client address: after 5 failures each further attempt waits twice as long
// as the one before, after 10 the key is refused for 15 minutes. Lives in the
// sharing state, under its lock, and goes into the state file with it.
#pragma once

#include "lan/reponse.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace veldor::lan {

inline constexpr int echecs_avant_attente = 5;
inline constexpr int echecs_avant_blocage = 10;
inline constexpr std::int64_t premiere_attente_ms = 1'000;
inline constexpr std::int64_t duree_blocage_ms = 15 * 60'000;
// Keys tracked of each kind; beyond, the one whose last failure is oldest goes.
inline constexpr std::size_t cles_suivies_max = 1000;

struct CompteurEchecs {
  int echecs = 0;
  std::int64_t dernier_echec_ms = 0;
  std::int64_t attente_jusqu_a_ms = 0;  // every attempt is refused until then
};

class Tentatives {
 public:
  // When the identifier or the address must still wait, the later end of
  // their waits. An empty key is not looked at.
  std::optional<std::int64_t> attente(std::string_view identifiant, std::string_view adresse,
                                      std::int64_t maintenant) const;

  // Whether the identifier already has a failure counted: its refusals then
  // all read alike, so that the PIN and the password cannot be told apart.
  bool surveille(std::string_view identifiant, std::int64_t maintenant) const;

  // Counts one failure for each non-empty key.
  void echec(std::string_view identifiant, std::string_view adresse, std::int64_t maintenant);

  // A sign-in succeeded: the identifier starts afresh (its address does not,
  // or a guest's own account would let it guess another's PIN without end).
  // Whether there was something to forget.
  bool succes(std::string_view identifiant);

  // The owner lifts what holds an identifier (compared in lower case) or an
  // address; whether anything was held.
  bool lever(std::string_view cle);

  // The keys that must wait now: {"type": "identifiant" or "adresse", "cle",
  // "echecs", "jusqu_a_ms"}.
  json blocages(std::int64_t maintenant) const;

  // {"adresses": {...}, "identifiants": {...}} for the state file, and back;
  // members of another form are skipped.
  json en_json() const;
  void charger(const json& contenu, std::int64_t maintenant);

 private:
  using Table = std::map<std::string, CompteurEchecs, std::less<>>;
  static void compter(Table& table, std::string_view cle, std::int64_t maintenant);
  static void faire_place(Table& table, std::int64_t maintenant);

  Table identifiants_;
  Table adresses_;
};

// 429 with the French text that says when to try again.
ReponseHttp refus_tentatives(std::int64_t jusqu_a, std::int64_t maintenant);

}  // namespace veldor::lan
