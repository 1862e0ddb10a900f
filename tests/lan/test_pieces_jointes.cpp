// Files guests attach to records: the checks of the upload, the file kept
// beside the journal until the owner has stored it (across a restart of the
// host), its reading in parts by the owner, and the list guests see.
#include "donnees_essai.hpp"
#include "host/commandes/base64.hpp"
#include "host/commandes/commandes.hpp"
#include "lan/base64.hpp"
#include "lan/commandes_wifi.hpp"
#include "lan/jetons.hpp"
#include "lan/pieces_jointes.hpp"
#include "lan/reponse.hpp"
#include "lan/sha256.hpp"

#include <functional>
#include <mutex>
#include <set>
#include <thread>

using namespace essai;
namespace fs = std::filesystem;

namespace {

std::string photo() { return lire_fichier(fs::path(MEDIAS_ESSAI) / "photo.jpg"); }

std::filesystem::path dossier_pieces() { return donnees_locales() / "VELDOR" / "com.veldor.orvanel" / "pieces_recues"; }

// A folder that was never created and an empty one both give an empty list, so the refusal tests
// can ask for "no file" before the host has made the folder. The order of the entries is
// unspecified, which is why callers compare the whole list just when a single name is expected.
std::vector<std::string> fichiers_recus() {
  std::vector<std::string> noms;
  std::error_code erreur;
  // The error_code forms keep a missing folder from throwing: the iterator then equals the end one
  // and the loop is skipped. An error while advancing stops the listing with the names read so
  // far.
  for (fs::directory_iterator it(dossier_pieces(), erreur), fin; !erreur && it != fin; it.increment(erreur)) {
    // The name is taken as UTF-8 and copied byte by byte, because a std::string cannot be built
    // directly from a std::u8string.
    const std::u8string nom = it->path().filename().u8string();
    noms.emplace_back(nom.begin(), nom.end());
  }
  return noms;
}

// Works on bytes, not characters: "é" is C3 A9 in UTF-8 and becomes "%C3%A9", a space becomes
// "%20". Encoding "&", "=" and "/" as well keeps a file name from splitting the query it is placed
// in.
std::string encoder_pourcent(const std::string& texte) {
  static constexpr char chiffres[] = "0123456789ABCDEF";
  std::string code;
  for (const char c : texte) {
    // A plain char may be negative for bytes above 7F, which would be undefined for std::isalnum
    // and would give a negative index below. As unsigned, C3 splits into 12 and 3, hence the
    // digits "C" and "3".
    const auto octet = static_cast<unsigned char>(c);
    if (std::isalnum(octet) || c == '-' || c == '_' || c == '.' || c == '~') {
      code += c;
    } else {
      code += '%';
      code += chiffres[octet >> 4];
      code += chiffres[octet & 0x0F];
    }
  }
  return code;
}

// The defaults describe an upload the host accepts for an account that may write; a test changes
// just the field it is about. Two uploads with the same op_uuid count as one operation sent twice,
// so a test that needs a second piece must change it.
struct Envoi {
  std::string op_uuid = "op-piece";
  std::string table = "voeux_universites";
  std::string fiche = "v1";
  std::string nom = "photo.jpg";
  std::string sha256;  // of the body when empty

  // The body is needed here because its digest travels in the address. Setting sha256 beforehand
  // makes the address disagree with the body.
  std::string cible(const std::string& corps) const {
    std::string cible = "/api/wifi/piece-jointe?";
    const std::pair<const char*, std::string> parametres[] = {
        {"op_uuid", op_uuid}, {"table", table}, {"fiche", fiche}, {"nom", nom},
        {"sha256", sha256.empty() ? lan::sha256_hex(corps) : sha256}};
    for (const auto& [cle, valeur] : parametres) {
      // The value "-" leaves the parameter out altogether, while an empty string sends it with no
      // value ("nom=&"); the refusal test uses both. The "&" after the last parameter stays in the
      // address.
      if (valeur != "-") cible += std::string(cle) + "=" + encoder_pourcent(valeur) + "&";
    }
    return cible;
  }
};

ReponseLue televerser(const ServeurEssai& serveur, const std::string& jeton, const std::string& corps,
                      const Envoi& envoi = {}) {
  return requete(serveur.port(), "POST", envoi.cible(corps), corps, jeton);
}

// An answer without "erreur" gives a readable placeholder in place of an exception, so a request
// accepted by mistake shows up as a text mismatch. The body must still be a JSON object, or
// json::value throws.
std::string erreur(const ReponseLue& reponse) { return reponse.corps_json().value("erreur", "(pas d'erreur)"); }

// Server threads change the queue, so its size is read under the runtime's lock. The caller must
// not already hold that lock. Record changes are counted along with the pieces.
std::size_t en_file(ServeurEssai& serveur) {
  std::lock_guard verrou(serveur.runtime().verrou);
  return serveur.runtime().etat.file_mutations.size();
}

// The owner's reading of a piece through the bridge, as the page calls it.
struct Lecteur {
  // The commands are registered on a dispatcher of the test's own but work on the runtime of the
  // running server, so a read sees the pieces that server holds at that moment.
  explicit Lecteur(const std::shared_ptr<lan::WifiRuntime>& runtime) {
    veldor::commandes::enregistrer_commandes(repartiteur, runtime);
  }
  json lire(const std::string& id, std::int64_t debut, std::int64_t longueur) const {
    return resultat_json(
        repartiteur.executer("lire_piece_wifi", json{{"id", id}, {"debut", debut}, {"longueur", longueur}}));
  }
  veldor::pont::RepartiteurCommandes repartiteur;
};

}  // namespace

// The lengths reach the different paddings: the 56-byte message leaves too little room in its
// 64-byte block for the end mark and the 8-byte length, so a second block is needed. A million
// bytes is exactly 15,625 blocks, which puts the padding in a block of its own.
TEST(Sha256, VecteursDeReference) {
  const std::pair<std::string, std::string> cas[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& [message, attendu] : cas) EXPECT_EQ(lan::sha256_hex(message), attendu) << message.size();
  // Streamed in uneven parts (each size across a block's end), the digest is the same.
  lan::Sha256 calcul;
  const std::string million(1'000'000, 'a');
  std::size_t lus = 0;
  // The sizes run 1, 4, 13, 40, 121, 108 and so on. The remainder is between 0 and 256, so a part
  // has 1 to 257 bytes and is never empty, which guarantees that the loop advances.
  for (std::size_t part = 1; lus < million.size(); part = part * 3 % 257 + 1) {
    // The last part is cut to what is left, so that the count ends exactly on the million and the
    // loop stops.
    const std::size_t n = std::min(part, million.size() - lus);
    calcul.ajouter(std::string_view(million).substr(lus, n));
    lus += n;
  }
  EXPECT_EQ(lan::hexadecimal(calcul.terminer()), cas[3].second);
}

TEST(PiecesJointes, Base64TypeEtNom) {
  // The lengths cover the three remainders modulo 3: one byte left over gives "==", two give "=",
  // none gives no padding. The bytes FF 00 FE reach the symbols "/" and "+"; their length is given
  // explicitly because the zero byte would otherwise end the string.
  const std::pair<std::string, std::string> base64[] = {
      {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xFF\x00\xFE", 3), "/wD+"},
  };
  for (const auto& [octets, texte] : base64) EXPECT_EQ(lan::encoder_base64(octets), texte) << texte;

  // The type comes from the leading bytes alone. A beginning cut short is refused ("%PDF" without
  // its dash, FF D8 without a third byte), and RIFF is not enough: bytes 8 to 11 must read WEBP,
  // so the WAVE sample gives an empty type.
  const std::pair<std::string, std::string> types[] = {
      {"%PDF-1.7\n", "application/pdf"},
      {photo(), "image/jpeg"},
      {std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "image/png"},
      {std::string("RIFF\x24\0\0\0WEBPVP8 ", 16), "image/webp"},
      {std::string("RIFF\x24\0\0\0WAVEfmt ", 16), ""},
      {"%PDF", ""},
      {"GIF89a", ""},
      {"\xFF\xD8", ""},
      {"Bonjour, ceci est du texte.", ""},
      {"", ""},
  };
  for (const auto& [octets, type] : types) EXPECT_EQ(lan::type_media_piece(octets), type) << octets.substr(0, 8);

  std::string long_nom;
  for (int i = 0; i < 200; ++i) long_nom += "é";
  // What precedes the last "/" or "\" is dropped, then control characters go, including the
  // two-byte ones such as C2 85, and outer spaces are trimmed. An invalid byte becomes the
  // replacement character, and a name with nothing left gets a default. Literals such as "a\x01"
  // "b" are split because the hexadecimal escape would otherwise swallow the "b".
  const std::pair<std::string, std::string> noms[] = {
      {"Photo passeport.jpg", "Photo passeport.jpg"},
      {"C:\\Users\\Léa\\scan.pdf", "scan.pdf"},
      {"../../wifi_state.json", "wifi_state.json"},
      {"a\x01" "b\x7F\tc\r\n.png", "abc.png"},
      {"\xC2\x85" "reçu\xC2\x9F.pdf", "reçu.pdf"},
      {"  espacé.pdf  ", "espacé.pdf"},
      {"\xFF.jpg", "\xEF\xBF\xBD.jpg"},
      {"dossier/", "piece-jointe"},
      {" \x02 ", "piece-jointe"},
      {long_nom, long_nom.substr(0, 360)},  // 180 characters of two bytes
  };
  for (const auto& [nom, propre] : noms) EXPECT_EQ(lan::nettoyer_nom_piece(nom), propre) << nom;
}

// The cases share one server, and the folder and queue are checked after each one, so a refusal
// that left something behind is caught at the case that caused it.
TEST(PiecesJointes, RefusDansLOrdreSansRienGarder) {
  ServeurEssai serveur(snapshot_essai());
  const std::string olga = connecter(serveur, "olga");
  const std::string lea = connecter(serveur, "lea");
  const std::string jpeg = photo();
  const std::string texte = "Ceci n'est pas une image, seulement du texte.";
  // The expected text is read from another route called without a token, so the upload has to
  // refuse a missing session in the same words as a record change.
  const std::string refus_session = erreur(serveur.post("/api/wifi/mutate", json::object()));
  ASSERT_FALSE(refus_session.empty());

  // A well-formed digest of other content: the refusal has to come from comparing it with the body
  // received, not from its format.
  Envoi mauvaise_empreinte;
  mauvaise_empreinte.sha256 = lan::sha256_hex("autre chose");
  Envoi fiche_inconnue;
  fiche_inconnue.fiche = "v-supprimee";
  Envoi table_comptes;
  table_comptes.table = "comptes";
  table_comptes.fiche = "c-olga";
  Envoi sans_fiche;
  sans_fiche.fiche = "-";
  Envoi nom_vide;
  nom_vide.nom = "";
  // The expected message quotes "photo.jpg" without the folders, which shows that the name is
  // cleaned before it is put into an answer.
  Envoi nom_chemin;
  nom_chemin.nom = "../Scans/photo.jpg";
  // Written by hand because the usual helper would send the body. With the headers alone, the host
  // has to refuse on the announced length and cannot wait for the bytes.
  const std::string trop_grand =
      "POST " + Envoi{}.cible(jpeg) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + olga +
      "\r\nContent-Length: 20971521\r\n\r\n";  // one byte over 20 MiB, the body never sent

  // The request is kept as a function so that it leaves when the loop reaches its case, which lets
  // the last one prepare the host's state just before sending.
  struct Cas {
    std::string nom;
    std::function<ReponseLue()> envoyer;
    int code;
    std::string erreur;
  };
  const Cas cas[] = {
      {"sans session", [&] { return televerser(serveur, "", jpeg); }, 401, refus_session},
      {"lecteur", [&] { return televerser(serveur, lea, jpeg); }, 403,
       "Rôle Lecteur : accès strictement en lecture seule."},
      {"sans fiche", [&] { return televerser(serveur, olga, jpeg, sans_fiche); }, 400,
       "Paramètres de pièce jointe incomplets (op_uuid, table, fiche, nom, sha256)."},
      {"nom vide", [&] { return televerser(serveur, olga, jpeg, nom_vide); }, 400,
       "Paramètres de pièce jointe incomplets (op_uuid, table, fiche, nom, sha256)."},
      {"table non partagée", [&] { return televerser(serveur, olga, jpeg, table_comptes); }, 400,
       "Table « comptes » non partagée : seules les fiches des modules peuvent être modifiées."},
      {"fiche inconnue", [&] { return televerser(serveur, olga, jpeg, fiche_inconnue); }, 404,
       "Fiche introuvable sur l'appareil maître : elle a peut-être été supprimée."},
      {"corps vide", [&] { return televerser(serveur, olga, "", nom_chemin); }, 400, "« photo.jpg » est vide."},
      {"trop grand", [&] { return envoyer_brut(serveur.port(), trop_grand); }, 413,
       "« photo.jpg » pèse 21 Mo : une pièce jointe ne peut dépasser 20 Mo."},
      {"texte nommé photo.jpg", [&] { return televerser(serveur, olga, texte); }, 415,
       "« photo.jpg » n'est ni un PDF ni une image JPEG, PNG ou WebP : seuls ces formats sont acceptés."},
      {"empreinte fausse", [&] { return televerser(serveur, olga, jpeg, mauvaise_empreinte); }, 422,
       "Empreinte SHA-256 différente : le fichier a été abîmé pendant l'envoi. Réessayez."},
      // The file is written, then the host finds it holds too many already.
      {"pièces en attente au plafond",
       [&] {
         {
           // Held for this block alone: the request that follows is answered by a thread of the
           // host, which could not reach the state while the test kept the lock.
           std::lock_guard verrou(serveur.runtime().verrou);
           // One byte too many: 268,435,456 minus the photo's size plus 1 leaves room for all but
           // the last byte of the photo, so adding it gives 268,435,457, just over 256 MiB.
           serveur.runtime().etat.octets_pieces_en_attente = 256 * 1024 * 1024 - jpeg.size() + 1;
         }
         auto reponse = televerser(serveur, olga, jpeg);
         std::lock_guard verrou(serveur.runtime().verrou);
         // Zero is also the true count, since none of the cases left a piece waiting. The
         // artificial value must not outlive this case.
         serveur.runtime().etat.octets_pieces_en_attente = 0;
         return reponse;
       },
       503, "Trop de modifications en attente sur l'appareil maître : réessayez dans un instant."},
  };
  for (const Cas& c : cas) {
    const ReponseLue reponse = c.envoyer();
    EXPECT_EQ(reponse.code, c.code) << c.nom << " : " << reponse.corps;
    EXPECT_EQ(erreur(reponse), c.erreur) << c.nom;
    EXPECT_EQ(reponse.corps_json()["ok"], false) << c.nom;
    EXPECT_TRUE(fichiers_recus().empty()) << c.nom;
    EXPECT_EQ(en_file(serveur), 0u) << c.nom;
  }
  // The same absence is checked from outside, through the owner's pull and a guest's snapshot.
  EXPECT_TRUE(serveur.tirer_sans_confirmer()["mutations"].empty());
  EXPECT_TRUE(serveur.get("/api/wifi/snapshot", olga).corps_json()["pieces_jointes"].empty());
}

TEST(PiecesJointes, PlusDe4MoAcceptesPourCetteRoute) {
  // The 9-byte header is enough for the type check, so the rest can be filler. The total is
  // 6,291,465 bytes, above 4 MiB and well under the 20 MiB limit.
  const std::string pdf = "%PDF-1.4\n" + std::string(6 * 1024 * 1024, 'x');
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "olga");
  Envoi envoi;
  envoi.nom = "relevé de notes.pdf";
  const ReponseLue reponse = televerser(serveur, jeton, pdf, envoi);
  ASSERT_EQ(reponse.code, 200) << reponse.corps.substr(0, 300);
  const json piece = reponse.corps_json()["piece"];
  EXPECT_EQ(piece["taille"], pdf.size());
  EXPECT_EQ(piece["type_media"], "application/pdf");
  EXPECT_EQ(piece["nom_fichier"], "relevé de notes.pdf");
  // The file on disk bears the piece's id, while the guest's name lives in the description; a name
  // with accents or spaces therefore has no effect on the path.
  EXPECT_EQ(lire_fichier(dossier_pieces() / piece["id"].get<std::string>()), pdf);
  EXPECT_EQ(en_file(serveur), 1u);
}

TEST(PiecesJointes, PlusDeTempsPourArriverQueLesAutresRequetes) {
  lan::LimitesServeur limites;
  // The general request deadline is shortened and the idle one keeps its default, so that the
  // pause below exceeds the first without reaching the second.
  limites.delais.requete = std::chrono::milliseconds(500);
  ServeurEssai serveur(snapshot_essai(), {}, nullptr, limites);
  const std::string jeton = connecter(serveur, "olga");
  const std::string jpeg = photo();
  // The change is valid in itself, so that slowness is the sole reason for it to fail.
  const std::string mutation =
      json{{"type", "upsert"}, {"table", "voeux_universites"}, {"op_uuid", "op-lente"}, {"record", {{"id", "l"}}}}.dump();
  // Each sends half its body, pauses past the usual deadline (but not the idle one), then the rest.
  const auto envoyer_lentement = [&](const std::string& cible, const std::string& corps) {
    ClientTcp client(serveur.port());
    // The full length is announced but half the body sent, which keeps the host waiting for the
    // remainder during the pause.
    client.envoyer("POST " + cible + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + jeton +
                   "\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps.substr(0, corps.size() / 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    client.envoyer(corps.substr(corps.size() / 2));
    return client.recevoir_tout();
  };
  EXPECT_EQ(envoyer_lentement("/api/wifi/mutate", mutation), "");  // closed unanswered
  const std::string piece = envoyer_lentement(Envoi{}.cible(jpeg), jpeg);
  EXPECT_TRUE(piece.starts_with("HTTP/1.1 200 ")) << piece;
  // The single entry is the piece: the change cut off by the deadline left nothing in the queue.
  EXPECT_EQ(en_file(serveur), 1u);
}

// The four uploads carry the same op_uuid, so the host may find the operation unknown in several
// threads at once and still has to keep a single one.
TEST(PiecesJointes, MemeEnvoiSimultaneGardeUneFois) {
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "olga");
  const std::string jpeg = photo();
  // Sized before the threads start: each thread writes to its own element through a reference,
  // which a later growth of the vector would invalidate.
  std::vector<ReponseLue> reponses(4);
  std::vector<std::thread> envois;
  for (ReponseLue& reponse : reponses) {
    envois.emplace_back([&] { reponse = televerser(serveur, jeton, jpeg); });
  }
  for (std::thread& envoi : envois) envoi.join();
  std::size_t neufs = 0;
  for (const ReponseLue& reponse : reponses) {
    EXPECT_EQ(reponse.code, 200) << reponse.corps;
    // An answer without "idempotent" stands for a piece newly stored and adds 1. Exactly one is
    // expected; the other three must succeed as repeats, and their copies must be gone from the
    // folder.
    neufs += !reponse.corps_json().contains("idempotent");
  }
  EXPECT_EQ(neufs, 1u);
  EXPECT_EQ(fichiers_recus().size(), 1u);
  EXPECT_EQ(en_file(serveur), 1u);
}

TEST(PiecesJointes, GardeeApresLaFinDuProcessusPuisRemiseEnPartiesEtEffaceeALaConfirmation) {
  // The clock lives outside both hosts so that the second resumes at the same instant as the
  // first. The session token obtained from the first is used again on the second.
  const auto horloge = std::make_shared<std::atomic<std::int64_t>>(instant_depart);
  const std::string jpeg = photo();
  std::string jeton;
  std::string id;
  std::string id_perdue;
  {
    // This host is confined to the block: it is destroyed before the leftovers are written and
    // before the second host opens the same data folder.
    ServeurEssai serveur(snapshot_essai(), {}, horloge);
    jeton = connecter(serveur, "olga");
    Envoi envoi;
    envoi.nom = "Photo passeport.jpg";
    const ReponseLue reponse = televerser(serveur, jeton, jpeg, envoi);
    ASSERT_EQ(reponse.code, 200) << reponse.corps;
    const json corps = reponse.corps_json();
    const json piece = corps["piece"];
    id = piece["id"];
    EXPECT_TRUE(lan::id_piece_valide(id)) << id;
    // Comparing the whole object also catches a field added or missing, not just a wrong value.
    EXPECT_EQ(piece, (json{{"id", id},
                           {"table", "voeux_universites"},
                           {"id_fiche", "v1"},
                           {"nom_fichier", "Photo passeport.jpg"},
                           {"type_media", "image/jpeg"},
                           {"taille", jpeg.size()},
                           {"sha256", lan::sha256_hex(jpeg)},
                           {"ajoute_le", "2026-03-01T08:05:09.042Z"},
                           {"ajoute_par", "olga"}}));
    EXPECT_EQ(corps["revision"], serveur.runtime().etat.revision);

    // Sent again (the answer was lost): nothing stored twice.
    const ReponseLue encore = televerser(serveur, jeton, jpeg, envoi);
    EXPECT_EQ(encore.code, 200);
    EXPECT_EQ(encore.corps_json()["idempotent"], true);
    EXPECT_EQ(fichiers_recus(), std::vector<std::string>{id});
    EXPECT_EQ(en_file(serveur), 1u);
#ifndef _WIN32
    // The folder is reserved for its owner (700) and the file readable and writable by the owner
    // alone (600). Windows is left out because it has no such permission bits.
    EXPECT_EQ(fs::status(dossier_pieces()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(dossier_pieces() / id).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif

    // A second piece whose file is lost before the restart: it stays queued, told absent.
    Envoi autre;
    // A different op_uuid makes this a second operation although the bytes are the same. It gets
    // an id and a file of its own, so removing that file leaves the first piece intact.
    autre.op_uuid = "op-perdue";
    const ReponseLue perdue = televerser(serveur, jeton, jpeg, autre);
    ASSERT_EQ(perdue.code, 200) << perdue.corps;
    id_perdue = perdue.corps_json()["piece"]["id"];
    fs::remove(dossier_pieces() / id_perdue);
  }
  // No queued change refers to these two files. They have to be written between the two hosts,
  // because it is the start of the second that clears them away.
  ecrire_fichier(dossier_pieces() / "pj-000000000000000000000000", "orpheline");
  ecrire_fichier(dossier_pieces() / "reste.tmp", "orpheline");

  ServeurEssai relance(snapshot_essai(), {}, horloge);
  EXPECT_EQ(fichiers_recus(), std::vector<std::string>{id});
  const json tirage = relance.tirer_sans_confirmer();
  ASSERT_EQ(tirage["mutations"].size(), 2u);
  const json& mutation = tirage["mutations"][0];
  EXPECT_EQ(mutation["type"], "piece_jointe");
  EXPECT_EQ(mutation["op_uuid"], "op-piece");
  EXPECT_EQ(mutation["table"], "voeux_universites");
  EXPECT_EQ(mutation["utilisateur"], "olga");
  EXPECT_EQ(mutation["piece"]["id"], id);
  EXPECT_EQ(mutation["piece"]["sha256"], lan::sha256_hex(jpeg));

  const Lecteur proprietaire(relance.partage());
  std::string relus;
  // The next offset is the number of bytes already received. A file of 700 bytes would be read at
  // 0, 300 and 600, giving 300, 300 and 100 bytes, and the end must be announced with that third
  // part, without an extra empty read.
  for (bool fin = false; !fin;) {
    const json part = proprietaire.lire(id, static_cast<std::int64_t>(relus.size()), 300);
    ASSERT_EQ(part["ok"], true) << part;
    EXPECT_EQ(part["taille"], jpeg.size());
    const auto octets = veldor::commandes::decoder_base64(part["base64"].get<std::string>());
    ASSERT_TRUE(octets);
    // An empty part would leave the offset where it is and repeat the same read forever, so the
    // test stops here.
    ASSERT_FALSE(octets->empty());
    relus += *octets;
    fin = part["fin"];
    EXPECT_EQ(fin, relus.size() == jpeg.size());
  }
  EXPECT_EQ(lan::sha256_hex(relus), lan::sha256_hex(jpeg));
  EXPECT_EQ(relus, jpeg);
  const json absente{{"absente", true}, {"ok", false}};
  // Reading exactly at the end is a valid request: an empty part marked as the last one, distinct
  // from the answer for a piece that is absent.
  EXPECT_EQ(proprietaire.lire(id, static_cast<std::int64_t>(jpeg.size()), 10),
            (json{{"base64", ""}, {"fin", true}, {"ok", true}, {"taille", jpeg.size()}}));
  // A lost file, a cleared leftover, a path leading out of the folder and an empty id all get the
  // same answer, so an id cannot be used to reach a neighbouring file.
  for (const std::string& inconnu : {id_perdue, std::string("pj-000000000000000000000000"),
                                     std::string("../wifi_state.json"), std::string("")}) {
    EXPECT_EQ(proprietaire.lire(inconnu, 0, 10), absente) << inconnu;
  }

  // Confirming the batch is what deletes the file; until then the owner may read it again from the
  // start.
  ASSERT_TRUE(relance.confirmer(tirage["lot"]));
  EXPECT_TRUE(fichiers_recus().empty());
  EXPECT_EQ(proprietaire.lire(id, 0, 10), absente);
  EXPECT_TRUE(relance.tirer_sans_confirmer()["mutations"].empty());
  // The operation is still remembered once its file is gone, so a late repeat does not bring the
  // piece back. This repeat even uses another file name than the first sending: the op_uuid is
  // what identifies it.
  EXPECT_EQ(televerser(relance, jeton, jpeg).corps_json()["idempotent"], true);
}

TEST(PiecesJointes, ListeDesInvitesPousseeParLeProprietaireEtPiecesEnAttenteParDessus) {
  ServeurEssai serveur(snapshot_essai());
  const std::string jeton = connecter(serveur, "gerard");
  const std::string jpeg = photo();
  const ReponseLue reponse = televerser(serveur, jeton, jpeg);
  ASSERT_EQ(reponse.code, 200) << reponse.corps;
  const std::string id = reponse.corps_json()["piece"]["id"];
  // Fetched anew at each call, so the checks follow what a guest would receive after each push.
  const auto vue = [&] { return serveur.get("/api/wifi/snapshot", jeton).corps_json()["pieces_jointes"]; };
  const json en_attente{{"id", id},
                        {"table", "voeux_universites"},
                        {"id_fiche", "v1"},
                        {"nom_fichier", "photo.jpg"},
                        {"type_media", "image/jpeg"},
                        {"taille", jpeg.size()},
                        {"ajoute_le", "2026-03-01T08:05:09.042Z"},
                        {"ajoute_par", "gerard"}};
  // Its name and size, neither its bytes nor its digest.
  EXPECT_EQ(vue(), json::array({en_attente}));

  // The owner's full push, whose list does not have it yet: the pending piece is replayed on top.
  json sans_elle = snapshot_essai();
  // An empty list says that the owner has no piece, whereas a snapshot without the key says
  // nothing about pieces. The end of this test relies on that difference.
  sans_elle["pieces_jointes"] = json::array();
  EXPECT_EQ(serveur.pousser(sans_elle)["ok"], true);
  EXPECT_EQ(vue(), json::array({en_attente}));

  json pousse = snapshot_essai();
  json du_proprietaire = en_attente;
  du_proprietaire["id"] = "pj-proprietaire";
  du_proprietaire["contenu_base64"] = "/9j/4AAQ";  // never handed on
  json hors_partage = en_attente;
  hors_partage["id"] = "pj-comptes";
  hors_partage["table"] = "comptes";
  // Of the three entries one remains: the second belongs to a table that is not shared and the
  // third is not an object. The owner's entry comes first, and the pending piece is added after
  // it.
  pousse["pieces_jointes"] = {du_proprietaire, hors_partage, "pas un objet"};
  const json poussee = serveur.pousser(pousse);
  json attendu_proprietaire = du_proprietaire;
  attendu_proprietaire.erase("contenu_base64");
  EXPECT_EQ(vue(), json::array({attendu_proprietaire, en_attente}));

  // A delta without the list leaves it; one with the list replaces it, pending piece on top.
  const auto delta = [&](json changements) {
    std::uint64_t base = 0;
    {
      // A delta has to name the revision of the owner's last push. It is read in a block of its
      // own so that the lock is free again when the command is called with the whole runtime.
      std::lock_guard verrou(serveur.runtime().verrou);
      base = serveur.runtime().etat.revision_poussee;
    }
    changements["base"] = base;
    return resultat_json(lan::maj_delta_wifi(serveur.runtime(), changements.dump()));
  };
  EXPECT_EQ(delta(json{{"structure", {{"nomOrganisme", "Autre"}}}})["ok"], true);
  EXPECT_EQ(vue(), json::array({attendu_proprietaire, en_attente}));
  EXPECT_EQ(delta(json{{"pieces_jointes", json::array()}})["ok"], true);
  EXPECT_EQ(vue(), json::array({en_attente}));
  EXPECT_EQ(poussee["ok"], true);

  // Once the owner has stored it, only the owner's list counts; a push without one leaves it.
  serveur.tirer();
  // The pull just before also confirmed the batch, so nothing is replayed any more. This push has
  // no list and the piece stays visible; the next one has an empty list and removes it.
  EXPECT_EQ(serveur.pousser(snapshot_essai())["ok"], true);
  EXPECT_EQ(vue(), json::array({en_attente}));
  EXPECT_EQ(serveur.pousser(sans_elle)["ok"], true);
  EXPECT_TRUE(vue().empty());
}
