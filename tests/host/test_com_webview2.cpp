// The COM objects the WebView2 runtime is handed, checked through the same
// interfaces the runtime calls: handlers, environment options and the
// registration of the application's scheme.
#include "socle/plateforme/com_webview2.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using veldor::plateforme::Com;
using veldor::plateforme::options_environnement;
using veldor::plateforme::rappel;

namespace {

// Takes over a string allocated by a COM getter: copies it, then frees it, so each pointer may be
// passed only once. A null pointer becomes "(nul)", which the checks can tell from empty text.
std::wstring lire(LPWSTR texte) {
  std::wstring copie = texte == nullptr ? L"(nul)" : texte;
  ::CoTaskMemFree(texte);
  return copie;
}

}  // namespace

// The callback captures a shared_ptr, so the weak_ptr `suivi` shows whether the handler, and the
// callback within it, is still alive.
TEST(ComWebView2, RappelAppeleEtLibereAvecSaDerniereReference) {
  auto temoin = std::make_shared<int>(0);
  std::weak_ptr<int> suivi = temoin;
  auto gestionnaire = rappel<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
      [temoin](HRESULT resultat, ICoreWebView2Environment* environnement) {
        *temoin += environnement == nullptr ? 1 : 100;
        return resultat;
      });
  // From here the copy inside the callback is the counter's only owner.
  temoin.reset();
  EXPECT_EQ(gestionnaire->Invoke(E_FAIL, nullptr), E_FAIL);
  // A null environment adds 1 and any other adds 100, so 1 means a single call that received the
  // null.
  EXPECT_EQ(*suivi.lock(), 1);

  void* meme = nullptr;
  ASSERT_EQ(gestionnaire->QueryInterface(IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, &meme), S_OK);
  EXPECT_EQ(meme, gestionnaire.get());
  void* inconnu = nullptr;
  ASSERT_EQ(gestionnaire->QueryInterface(IID_IUnknown, &inconnu), S_OK);
  EXPECT_EQ(inconnu, gestionnaire.get());
  // Starts non-null so that the check below proves that a refused QueryInterface clears the
  // pointer.
  void* autre = &meme;
  EXPECT_EQ(gestionnaire->QueryInterface(IID_ICoreWebView2WebMessageReceivedEventHandler, &autre), E_NOINTERFACE);
  EXPECT_EQ(autre, nullptr);

  // Two references taken by QueryInterface, one held by `gestionnaire`.
  EXPECT_EQ(gestionnaire->Release(), 2u);
  // The count goes from 3 to 2, then to 1: the last reference is the one `gestionnaire` holds, so
  // the callback must still exist.
  EXPECT_EQ(gestionnaire->Release(), 1u);
  EXPECT_FALSE(suivi.expired());
  // Emptying the pointer drops that last reference, which must destroy the callback and its
  // capture.
  gestionnaire = {};
  EXPECT_TRUE(suivi.expired());
}

TEST(ComWebView2, OptionsDeLEnvironnement) {
  const auto options = options_environnement(L"veldor", L"veldor://app");
  ASSERT_TRUE(options);
  // Reused for each getter: `lire` frees the string before the next call overwrites the pointer.
  LPWSTR texte = nullptr;
  ASSERT_EQ(options->get_TargetCompatibleBrowserVersion(&texte), S_OK);
  EXPECT_EQ(lire(texte), VELDOR_WEBVIEW2_VERSION_MINIMALE);
  ASSERT_EQ(options->get_Language(&texte), S_OK);
  EXPECT_EQ(lire(texte), L"fr-FR");
  ASSERT_EQ(options->get_AdditionalBrowserArguments(&texte), S_OK);
  EXPECT_EQ(lire(texte), L"");
  // Starts at the opposite of the expected value, so a getter that wrote nothing would fail the
  // check.
  BOOL oui = TRUE;
  ASSERT_EQ(options->get_AllowSingleSignOnUsingOSPrimaryAccount(&oui), S_OK);
  EXPECT_FALSE(oui);
}

TEST(ComWebView2, SchemaDeLApplicationSurEtAvecAutorite) {
  const auto options = options_environnement(L"veldor", L"veldor://app");
  const auto options4 = options.demander<ICoreWebView2EnvironmentOptions4>(IID_ICoreWebView2EnvironmentOptions4);
  ASSERT_TRUE(options4);
  // Both interfaces are one object: back from the second, the first.
  EXPECT_EQ(options4.demander<ICoreWebView2EnvironmentOptions>(IID_ICoreWebView2EnvironmentOptions).get(),
            options.get());

  UINT32 nombre = 0;
  ICoreWebView2CustomSchemeRegistration** schemas = nullptr;
  ASSERT_EQ(options4->GetCustomSchemeRegistrations(&nombre, &schemas), S_OK);
  // An assertion that stops the test, since the first element is read next.
  ASSERT_EQ(nombre, 1u);
  // Taken out of the array before the array's own memory is freed.
  Com<ICoreWebView2CustomSchemeRegistration> schema(schemas[0]);
  ::CoTaskMemFree(schemas);

  LPWSTR nom = nullptr;
  ASSERT_EQ(schema->get_SchemeName(&nom), S_OK);
  EXPECT_EQ(lire(nom), L"veldor");
  // Both flags start FALSE, so the TRUE expected below can only come from the getters.
  BOOL sur = FALSE;
  BOOL autorite = FALSE;
  ASSERT_EQ(schema->get_TreatAsSecure(&sur), S_OK);
  ASSERT_EQ(schema->get_HasAuthorityComponent(&autorite), S_OK);
  EXPECT_TRUE(sur);
  EXPECT_TRUE(autorite);

  UINT32 nombre_origines = 0;
  LPWSTR* origines = nullptr;
  ASSERT_EQ(schema->GetAllowedOrigins(&nombre_origines, &origines), S_OK);
  ASSERT_EQ(nombre_origines, 1u);
  // Frees the string itself; the array that holds its pointer must outlive this read and is freed
  // after it.
  EXPECT_EQ(lire(origines[0]), L"veldor://app");
  ::CoTaskMemFree(origines);
}
