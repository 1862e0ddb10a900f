// Windows window: Win32 + Microsoft Edge WebView2. The interface is served
// from the asset table on the "veldor" scheme; bridge calls arrive as web
// messages, run on worker threads and are answered on the window's thread.
#include "socle/plateforme/fenetre.hpp"

#include "socle/plateforme/com_webview2.hpp"
#include "socle/plateforme/pont_webview2.hpp"
#include "socle/plateforme/script_pont.hpp"
#include "socle/plateforme/texte_windows.hpp"
#include "socle/pont/pool_taches.hpp"

#include <windows.h>
#include <shlwapi.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace veldor::plateforme {

namespace {

constexpr const wchar_t* classe_fenetre = L"VeldorOrvanelFenetre";
// The interface's own origin, served from the asset table; it must never
// change between runs, or the web view's IndexedDB would be lost.
constexpr const wchar_t* schema_application = L"veldor";
// preparer_vue serves the asset table only when the start address has exactly this origin.
constexpr const char* origine_application = "veldor://app";
constexpr UINT message_reponse = WM_APP + 1;  // lParam: the answer's JSON, a std::string to delete
constexpr DWORD style_fenetre = WS_OVERLAPPEDWINDOW;

const std::string runtime_absent =
    "le runtime Microsoft Edge WebView2 est introuvable : installez-le depuis le site de Microsoft "
    "(« Evergreen Bootstrapper » de WebView2) puis relancez l'application.";

using FonctionCreation = HRESULT(STDAPICALLTYPE*)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions*,
                                                  ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);
using FonctionVersion = HRESULT(STDAPICALLTYPE*)(PCWSTR, LPWSTR*);

// State of the one window, a local of executer_fenetre. The window procedure finds it through
// GWLP_USERDATA and the WebView2 callbacks through a captured reference. It is used on the
// window's thread only; a worker gets copies of the members it needs.
struct EtatFenetre {
  const ConfigurationFenetre* configuration = nullptr;
  const ressources::TableRessources* table = nullptr;
  const pont::RepartiteurCommandes* repartiteur = nullptr;
  pont::PoolTaches* pool = nullptr;
  std::string origine;
  HWND fenetre = nullptr;
  // These three stay empty until the asynchronous creation steps fill them, so code that may run
  // earlier tests them first.
  Com<ICoreWebView2Environment> environnement;
  Com<ICoreWebView2Controller> controleur;
  Com<ICoreWebView2> vue;
  std::string erreur;  // why the view could not be made; the loop then ends
};

// Converts a string allocated by COM and frees it, so the caller must not use the pointer
// afterwards. Null gives an empty string.
std::string texte_com(LPWSTR texte) {
  std::string resultat = texte == nullptr ? std::string() : utf8(texte);
  ::CoTaskMemFree(texte);
  return resultat;
}

std::string avec_code(const std::string& message, HRESULT code) {
  return message + " : " + message_systeme(static_cast<unsigned long>(code));
}

// The loader sits beside the executable; nothing is searched elsewhere.
HMODULE charger_chargeur() {
  std::wstring chemin(MAX_PATH, L'\0');
  const DWORD longueur = ::GetModuleFileNameW(nullptr, chemin.data(), static_cast<DWORD>(chemin.size()));
  // The returned length leaves out the final null; the resize drops the unused zeros, which would
  // otherwise stay in the path.
  chemin.resize(longueur);
  const auto dll = std::filesystem::path(chemin).parent_path() / L"WebView2Loader.dll";
  // With a full path, this flag makes the DLL's own dependencies be looked up from its folder
  // rather than from the executable's.
  HMODULE module = ::LoadLibraryExW(dll.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) {
    throw std::runtime_error("WebView2Loader.dll est introuvable à côté de l'exécutable : réinstallez l'application.");
  }
  return module;
}

// `Fonction` cannot be deduced and must be named by the caller. Nothing checks it against the
// DLL's real signature, so the aliases above must match it exactly, calling convention included.
template <typename Fonction>
Fonction fonction_du_chargeur(HMODULE chargeur, const char* nom) {
  auto fonction = reinterpret_cast<Fonction>(reinterpret_cast<void*>(::GetProcAddress(chargeur, nom)));
  if (fonction == nullptr) throw std::runtime_error(std::string("WebView2Loader.dll ne fournit pas ") + nom);
  return fonction;
}

// Asks the loader for the version of the installed runtime; the text itself is not used. A null
// version counts as absent even when the call succeeds. Running this before the window is created
// avoids opening one only to close it.
void verifier_runtime(HMODULE chargeur) {
  LPWSTR version = nullptr;
  const HRESULT resultat =
      fonction_du_chargeur<FonctionVersion>(chargeur, "GetAvailableCoreWebView2BrowserVersionString")(nullptr,
                                                                                                       &version);
  if (FAILED(resultat) || version == nullptr) throw std::runtime_error(runtime_absent);
  ::CoTaskMemFree(version);
}

// Ends the program's loop from a callback, where throwing across COM is not possible. The message
// is stored first; destroying the window then posts the quit message, the loop ends, and
// executer_fenetre throws the stored text.
void echouer(EtatFenetre& etat, std::string message) {
  etat.erreur = std::move(message);
  ::DestroyWindow(etat.fenetre);
}

// Stretches the view over the client area. Does nothing before the controller exists, as with the
// WM_SIZE sent while the window is being created.
void ajuster_vue(const EtatFenetre& etat) {
  if (!etat.controleur) return;
  RECT zone{};
  ::GetClientRect(etat.fenetre, &zone);
  etat.controleur->put_Bounds(zone);
}

// Size of the whole window for a client area of `largeur` × `hauteur` logical pixels.
SIZE taille_fenetre(int largeur, int hauteur, UINT dpi) {
  // 96 dpi is the 100 % scale: 1000 logical pixels at 144 dpi make 1500 real ones.
  RECT zone{0, 0, ::MulDiv(largeur, static_cast<int>(dpi), 96), ::MulDiv(hauteur, static_cast<int>(dpi), 96)};
  ::AdjustWindowRectExForDpi(&zone, style_fenetre, FALSE, 0, dpi);
  // The adjusted rectangle grows outwards from 0,0, so its left and top can be negative; the
  // differences give the full size, frame and title bar included.
  return {zone.right - zone.left, zone.bottom - zone.top};
}

// Runs on the window's thread, called by DispatchMessageW or directly by the system. The state's
// address is saved at WM_NCCREATE, and later messages read it back from the window.
LRESULT CALLBACK procedure_fenetre(HWND fenetre, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    // lpCreateParams is the last argument given to CreateWindowExW in creer_fenetre.
    auto* etat = static_cast<EtatFenetre*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    ::SetWindowLongPtrW(fenetre, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(etat));
  }
  auto* etat = reinterpret_cast<EtatFenetre*>(::GetWindowLongPtrW(fenetre, GWLP_USERDATA));
  // Some messages, WM_GETMINMAXINFO among them, arrive before WM_NCCREATE, when there is no state
  // to use yet.
  if (etat == nullptr) return ::DefWindowProcW(fenetre, message, wparam, lparam);
  switch (message) {
    case WM_GETMINMAXINFO: {
      // The system wants the size of the whole window, while the configuration gives that of the
      // client area, hence the conversion at the window's present dpi.
      const SIZE minimum = taille_fenetre(etat->configuration->largeur_minimale,
                                          etat->configuration->hauteur_minimale, ::GetDpiForWindow(fenetre));
      reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = {minimum.cx, minimum.cy};
      return 0;
    }
    case WM_DPICHANGED: {
      // Windows proposes a rectangle already scaled for the new dpi. The resize it causes comes
      // back as WM_SIZE, which adjusts the view.
      const RECT* proposee = reinterpret_cast<const RECT*>(lparam);
      ::SetWindowPos(fenetre, nullptr, proposee->left, proposee->top, proposee->right - proposee->left,
                     proposee->bottom - proposee->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SIZE:
      ajuster_vue(*etat);
      return 0;
    case WM_SETFOCUS:
      // Keys typed after coming back to the window go to the page.
      if (etat->controleur) etat->controleur->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
      return 0;
    case message_reponse: {
      // Takes over the string the worker released in recevoir_appel; it is deleted here even when
      // there is no view to send it to.
      const std::unique_ptr<std::string> reponse(reinterpret_cast<std::string*>(lparam));
      if (etat->vue) etat->vue->PostWebMessageAsJson(utf16(*reponse).c_str());
      return 0;
    }
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(fenetre, message, wparam, lparam);
  }
}

// Answers a request with the asset found for its path, or with a 404. It runs only for addresses
// matching the filter set in preparer_vue.
HRESULT servir_ressource(EtatFenetre& etat, ICoreWebView2WebResourceRequestedEventArgs* arguments) {
  Com<ICoreWebView2WebResourceRequest> requete;
  LPWSTR adresse = nullptr;
  // The order counts: `requete` may be used only once get_Request has succeeded. On failure the
  // event is left without a response of ours.
  if (FAILED(arguments->get_Request(requete.sortie())) || FAILED(requete->get_Uri(&adresse))) return S_OK;
  const auto chemin = chemin_ressource(texte_com(adresse), etat.origine);
  // An address that gives no path and a path that has no asset both end in the 404 below.
  const auto ressource = chemin ? etat.table->resoudre_pour_fenetre(*chemin) : std::nullopt;
  Com<ICoreWebView2WebResourceResponse> reponse;
  if (ressource) {
    // SHCreateMemStream copies the bytes, so the stream does not depend on `ressource`. It returns
    // one reference, which Com takes over.
    Com<IStream> flux(::SHCreateMemStream(reinterpret_cast<const BYTE*>(ressource->octets.data()),
                                          static_cast<UINT>(ressource->octets.size())));
    etat.environnement->CreateWebResourceResponse(flux.get(), 200, L"OK", utf16(entetes_reponse(*ressource)).c_str(),
                                                  reponse.sortie());
  } else {
    etat.environnement->CreateWebResourceResponse(nullptr, 404, L"Not Found", L"", reponse.sortie());
  }
  return reponse ? arguments->put_Response(reponse.get()) : S_OK;
}

// Links to elsewhere go through the open-link command, never into this view.
HRESULT filtrer_navigation(const EtatFenetre& etat, ICoreWebView2NavigationStartingEventArgs* arguments) {
  LPWSTR adresse = nullptr;
  // An address that cannot be read is cancelled like a foreign one.
  if (FAILED(arguments->get_Uri(&adresse)) || !depuis_origine(texte_com(adresse), etat.origine)) {
    arguments->put_Cancel(TRUE);
  }
  return S_OK;
}

// Only the top document raises this event; its address must be the application's.
HRESULT recevoir_appel(EtatFenetre& etat, ICoreWebView2WebMessageReceivedEventArgs* arguments) {
  LPWSTR source = nullptr;
  LPWSTR texte = nullptr;
  if (FAILED(arguments->get_Source(&source))) return S_OK;
  const std::string adresse = texte_com(source);
  // Fails when the page posted something other than a string; such a message is ignored.
  if (FAILED(arguments->TryGetWebMessageAsString(&texte))) return S_OK;
  std::string message = texte_com(texte);
  const auto numero = numero_appel(message);
  // Without its number a message cannot be matched to an answer, so none is sent.
  if (!numero) return S_OK;
  if (!depuis_origine(adresse, etat.origine)) {
    // A refusal is sent back under the call's number, so that the page can tell which call failed.
    etat.vue->PostWebMessageAsJson(utf16(reponse_appel(*numero, pont::ErreurCommande{refus_pont})).c_str());
    return S_OK;
  }
  // The task captures copies, not `etat`: the view belongs to this thread, and the worker reaches
  // it only by posting a message to the window.
  etat.pool->soumettre([fenetre = etat.fenetre, repartiteur = etat.repartiteur, numero = *numero,
                        message = std::move(message)] {
    auto reponse = std::make_unique<std::string>(reponse_appel(numero, repartiteur->executer_message(message)));
    // Ownership passes to the window procedure only if the message was queued; otherwise, for
    // example when the window is gone, the unique_ptr still deletes the answer.
    if (::PostMessageW(fenetre, message_reponse, 0, reinterpret_cast<LPARAM>(reponse.get()))) reponse.release();
  });
  return S_OK;
}

// Sets what the view offers the user and the page. Web messages must stay enabled, since the
// bridge runs on them.
void regler_vue(const EtatFenetre& etat) {
  Com<ICoreWebView2Settings> reglages;
  if (FAILED(etat.vue->get_Settings(reglages.sortie()))) return;
  reglages->put_AreDevToolsEnabled(FALSE);
  reglages->put_AreDefaultContextMenusEnabled(FALSE);
  reglages->put_IsZoomControlEnabled(FALSE);
  reglages->put_IsStatusBarEnabled(FALSE);
  reglages->put_AreHostObjectsAllowed(FALSE);
  reglages->put_IsWebMessageEnabled(TRUE);
  // A runtime too old for this interface gives an empty pointer, and its autofill settings are
  // left as they are.
  if (auto reglages4 = reglages.demander<ICoreWebView2Settings4>(IID_ICoreWebView2Settings4)) {
    reglages4->put_IsGeneralAutofillEnabled(FALSE);
    reglages4->put_IsPasswordAutosaveEnabled(FALSE);
  }
}

// Last step of the creation, called once the controller is ready or has failed. It installs the
// handlers before Navigate, so that they already apply to the first page. Failures go through
// echouer, and S_OK is returned because the error has been dealt with.
HRESULT preparer_vue(EtatFenetre& etat, HRESULT resultat, ICoreWebView2Controller* controleur) {
  if (FAILED(resultat) || controleur == nullptr) {
    echouer(etat, avec_code("la vue web n'a pas pu être créée", resultat));
    return S_OK;
  }
  // The controller is only lent for this call; garder adds the reference that keeps it alive
  // afterwards.
  etat.controleur = Com<ICoreWebView2Controller>::garder(controleur);
  if (FAILED(controleur->get_CoreWebView2(etat.vue.sortie()))) {
    echouer(etat, "la vue web n'a pas pu être créée");
    return S_OK;
  }
  regler_vue(etat);
  // The calls below require a token, but no handler is removed later, so they all overwrite the
  // same one.
  EventRegistrationToken jeton{};
  // A development build loads the interface from the Vite server instead.
  if (etat.origine == origine_application) {
    etat.vue->AddWebResourceRequestedFilter(utf16(etat.origine + "/*").c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
    // The temporary Com drops its reference at the end of the statement; the view holds its own
    // for as long as the handler is registered.
    etat.vue->add_WebResourceRequested(
        rappel<ICoreWebView2WebResourceRequestedEventHandler>(
            IID_ICoreWebView2WebResourceRequestedEventHandler,
            [&etat](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* a) { return servir_ressource(etat, a); })
            .get(),
        &jeton);
  }
  etat.vue->add_NavigationStarting(
      rappel<ICoreWebView2NavigationStartingEventHandler>(
          IID_ICoreWebView2NavigationStartingEventHandler,
          [&etat](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* a) { return filtrer_navigation(etat, a); })
          .get(),
      &jeton);
  etat.vue->add_NewWindowRequested(rappel<ICoreWebView2NewWindowRequestedEventHandler>(
                                       IID_ICoreWebView2NewWindowRequestedEventHandler,
                                       [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* a) {
                                         // Marked as handled with no window supplied, so a link or
                                         // script asking for a new window opens nothing.
                                         return a->put_Handled(TRUE);
                                       })
                                       .get(),
                                   &jeton);
  etat.vue->add_WebMessageReceived(
      rappel<ICoreWebView2WebMessageReceivedEventHandler>(
          IID_ICoreWebView2WebMessageReceivedEventHandler,
          [&etat](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* a) { return recevoir_appel(etat, a); })
          .get(),
      &jeton);
  etat.vue->AddScriptToExecuteOnDocumentCreated(utf16(script_pont_webview2).c_str(), nullptr);
  // The window got its size before the controller existed, so the view has to be fitted once here.
  ajuster_vue(etat);
  etat.vue->Navigate(utf16(etat.configuration->adresse_depart).c_str());
  return S_OK;
}

// Second step, called when the environment is ready: keeps it and asks for a controller tied to
// the window. The answer comes later to preparer_vue, through the message loop.
HRESULT creer_controleur(EtatFenetre& etat, HRESULT resultat, ICoreWebView2Environment* environnement) {
  if (FAILED(resultat) || environnement == nullptr) {
    // This code stands for a missing runtime, which gets the installation advice instead of the
    // system's bare text.
    echouer(etat, resultat == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)
                      ? runtime_absent
                      : avec_code("l'environnement WebView2 n'a pas pu être créé", resultat));
    return S_OK;
  }
  etat.environnement = Com<ICoreWebView2Environment>::garder(environnement);
  const HRESULT creation = environnement->CreateCoreWebView2Controller(
      etat.fenetre, rappel<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                        IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                        [&etat](HRESULT r, ICoreWebView2Controller* c) { return preparer_vue(etat, r, c); })
                        .get());
  // Reports a request refused at once; a later failure reaches preparer_vue instead.
  if (FAILED(creation)) echouer(etat, avec_code("la vue web n'a pas pu être créée", creation));
  return S_OK;
}

// Registers the window class and creates the window without showing it. `etat.configuration` must
// be set, since the size, the title and the minimum size come from it.
HWND creer_fenetre(EtatFenetre& etat) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW classe{};
  classe.cbSize = sizeof classe;
  classe.lpfnWndProc = procedure_fenetre;
  classe.hInstance = instance;
  classe.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
  classe.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // Win32 accepts a system colour index plus one in place of a brush.
  classe.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  classe.lpszClassName = classe_fenetre;
  // A class already registered is no failure: its registration is used again.
  if (::RegisterClassExW(&classe) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw std::runtime_error("la fenêtre n'a pas pu être créée : " + message_systeme(::GetLastError()));
  }
  // No window exists yet to ask for its dpi, so the system's is used.
  const SIZE taille = taille_fenetre(etat.configuration->largeur, etat.configuration->hauteur, ::GetDpiForSystem());
  HWND fenetre = ::CreateWindowExW(0, classe_fenetre, utf16(etat.configuration->titre).c_str(), style_fenetre,
                                   CW_USEDEFAULT, CW_USEDEFAULT, taille.cx, taille.cy, nullptr, nullptr, instance,
                                   &etat);
  if (fenetre == nullptr) {
    throw std::runtime_error("la fenêtre n'a pas pu être créée : " + message_systeme(::GetLastError()));
  }
  return fenetre;
}

// Keeps COM open on this thread for the length of a scope. WebView2 needs a single-threaded
// apartment with a message loop. The constructor throws on failure, so CoUninitialize runs only
// after a successful start.
class ApartementCom {
 public:
  ApartementCom() {
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
      throw std::runtime_error("COM n'a pas pu être initialisé pour la vue web");
    }
  }
  ~ApartementCom() { ::CoUninitialize(); }
  // A copy would close COM a second time.
  ApartementCom(const ApartementCom&) = delete;
  ApartementCom& operator=(const ApartementCom&) = delete;
};

}  // namespace

// Sets the dpi awareness before any window exists, checks the runtime, creates the window, then
// starts the chain creer_controleur, preparer_vue. The chain advances inside the message loop, so
// its errors are kept in the state and thrown at the end.
void executer_fenetre(const ConfigurationFenetre& configuration, const ressources::TableRessources& table,
                      const pont::RepartiteurCommandes& repartiteur) {
  ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  // Declared before the state, so it is destroyed after it: COM interfaces must be released before
  // COM closes.
  const ApartementCom apartement;
  HMODULE chargeur = charger_chargeur();
  verifier_runtime(chargeur);

  EtatFenetre etat;
  etat.configuration = &configuration;
  etat.table = &table;
  etat.repartiteur = &repartiteur;
  etat.origine = origine_de(configuration.adresse_depart);
  // Declared after the state: its workers end before the state goes.
  pont::PoolTaches pool;
  etat.pool = &pool;
  // The window comes before the environment because creer_controleur needs its handle.
  etat.fenetre = creer_fenetre(etat);

  const auto options = options_environnement(schema_application, utf16(origine_application).c_str());
  // The first null means no browser folder of our own: the installed runtime is used.
  const HRESULT creation = fonction_du_chargeur<FonctionCreation>(chargeur, "CreateCoreWebView2EnvironmentWithOptions")(
      nullptr, configuration.dossier_donnees_web.c_str(), options.get(),
      rappel<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
          IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
          [&etat](HRESULT r, ICoreWebView2Environment* e) { return creer_controleur(etat, r, e); })
          .get());
  // The request itself failed, so the window is removed here rather than through echouer, and the
  // error is thrown before any loop runs.
  if (FAILED(creation)) {
    ::DestroyWindow(etat.fenetre);
    throw std::runtime_error(creation == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)
                                 ? runtime_absent
                                 : avec_code("l'environnement WebView2 n'a pas pu être créé", creation));
  }
  ::ShowWindow(etat.fenetre, SW_SHOWDEFAULT);

  MSG message;
  // GetMessageW returns 0 on the quit message and -1 on an error; testing for > 0 stops on both.
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  // The controller is closed explicitly, then the interfaces are released from the view up to the
  // environment that made them.
  if (etat.controleur) etat.controleur->Close();
  etat.vue = {};
  etat.controleur = {};
  etat.environnement = {};
  // Filled by echouer when a creation step failed; empty after an ordinary close.
  if (!etat.erreur.empty()) throw std::runtime_error(etat.erreur);
}

// The error stream only, and no dialog: a missing runtime is told by the
// installer, which checks for it.
void signaler_erreur_demarrage(const std::string& message) {
  HANDLE sortie = ::GetStdHandle(STD_ERROR_HANDLE);
  // A program started without a console may have no error stream; the message is then dropped.
  if (sortie == nullptr || sortie == INVALID_HANDLE_VALUE) return;
  const std::string ligne = message + "\r\n";
  DWORD ecrits = 0;
  ::WriteFile(sortie, ligne.data(), static_cast<DWORD>(ligne.size()), &ecrits, nullptr);
}

}  // namespace veldor::plateforme
