// Main of the C++ test programs: GoogleTest with a deadline for each test. A
// test still running past it is named, the threads' state is printed, and the
// program ends at once with a failure, instead of hanging until the runner's
// own limit with no word of which test hung.
#include "environnement_essai.hpp"
#include "processus_essai.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Horloge = std::chrono::steady_clock;

// Seconds a test may take: VELDOR_DELAI_ESSAI, else 240.
std::chrono::seconds delai_par_essai() {
  const auto texte = essai::lire_variable("VELDOR_DELAI_ESSAI");
  try {
    if (texte && std::stoi(*texte) > 0) return std::chrono::seconds(std::stoi(*texte));
  } catch (const std::exception&) {
  }
  return std::chrono::seconds(240);
}

// A plain thread, flag and condition variable: no stop tokens, whose wait
// can miss its wake-up on MinGW.
class Sentinelle : public ::testing::EmptyTestEventListener {
 public:
  explicit Sentinelle(std::chrono::seconds delai) : delai_(delai), veilleur_([this] { veiller(); }) {}

  ~Sentinelle() override {
    {
      std::lock_guard garde(verrou_);
      arret_ = true;
    }
    reveil_.notify_all();
    veilleur_.join();
  }

  void OnTestStart(const ::testing::TestInfo& essai) override {
    std::lock_guard garde(verrou_);
    en_cours_ = std::string(essai.test_suite_name()) + "." + essai.name();
    debut_ = Horloge::now();
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    std::lock_guard garde(verrou_);
    en_cours_.clear();
  }

 private:
  void veiller() {
    std::unique_lock garde(verrou_);
    while (!reveil_.wait_for(garde, std::chrono::seconds(1), [this] { return arret_; })) {
      if (en_cours_.empty() || Horloge::now() - debut_ < delai_) continue;
      std::fprintf(stderr, "\n*** Délai dépassé (%lld s) : %s ne s'est pas terminé.\n",
                   static_cast<long long>(delai_.count()), en_cours_.c_str());
      std::fflush(stderr);
      std::fprintf(stderr, "%s", essai::etat_des_fils().c_str());
      std::fflush(stderr);
      std::fflush(stdout);
      essai::terminer_sur_le_champ(1);
    }
  }

  const std::chrono::seconds delai_;
  std::mutex verrou_;
  std::condition_variable reveil_;
  bool arret_ = false;
  std::string en_cours_;
  Horloge::time_point debut_;
  std::thread veilleur_;  // last: started once everything it reads exists
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // GoogleTest owns and deletes the listener when the program ends; it must
  // stop its thread before that, so it is taken back first.
  auto* sentinelle = new Sentinelle(delai_par_essai());
  auto& auditeurs = ::testing::UnitTest::GetInstance()->listeners();
  auditeurs.Append(sentinelle);
  const int resultat = RUN_ALL_TESTS();
  delete auditeurs.Release(sentinelle);
  return resultat;
}
