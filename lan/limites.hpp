// How much the LAN server holds at once and for how long.
#pragma once

#include <chrono>
#include <cstddef>

namespace veldor::lan {

struct DelaisConnexion {
  std::chrono::milliseconds lecture{5000};   // without a byte while reading, or without progress while writing
  std::chrono::milliseconds requete{10000};  // header block and body in all, from the connection's start
  std::chrono::milliseconds requete_grand_corps{120000};  // the same for an attachment's upload
  std::chrono::milliseconds reponse{60000};  // writing the whole answer
};

// Tests lower them before the server starts.
struct LimitesServeur {
  std::size_t connexions = 0;    // open connections; 0: from the process's file limit
  std::size_t travailleurs = 0;  // threads handling requests; 0: twice the cores
  std::size_t budget_corps = 64 * 1024 * 1024;  // request bodies buffered by all connections
  DelaisConnexion delais;
};

}  // namespace veldor::lan
