// The environment options and the scheme registration that the WebView2
// loader asks of its caller: plain COM objects, since MinGW has no WRL.
#include "socle/plateforme/com_webview2.hpp"

#include <cwchar>
#include <string>

namespace veldor::plateforme {

namespace {

// Strings handed to the runtime are its to free, with CoTaskMemFree.
HRESULT copier(const std::wstring& texte, LPWSTR* sortie) {
  if (sortie == nullptr) return E_POINTER;
  // The size counts the terminator, which the copy below includes: "fr-FR" has 5 characters, so 6
  // wchar_t are allocated, 12 bytes where wchar_t takes two.
  const std::size_t octets = (texte.size() + 1) * sizeof(wchar_t);
  *sortie = static_cast<LPWSTR>(::CoTaskMemAlloc(octets));
  if (*sortie == nullptr) return E_OUTOFMEMORY;
  std::wmemcpy(*sortie, texte.c_str(), texte.size() + 1);
  return S_OK;
}

// Describes one custom scheme to the runtime: its name and the single origin allowed to request
// it. Both strings are fixed at construction and handed out as fresh copies; the setters answer
// E_NOTIMPL, so the registration cannot change afterwards.
class EnregistrementSchema final : public ObjetCom<ICoreWebView2CustomSchemeRegistration> {
 public:
  EnregistrementSchema(std::wstring schema, std::wstring origine)
      : ObjetCom({IID_ICoreWebView2CustomSchemeRegistration}), schema_(std::move(schema)), origine_(std::move(origine)) {}

  HRESULT STDMETHODCALLTYPE get_SchemeName(LPWSTR* nom) override { return copier(schema_, nom); }
  // The comma expression stores the answer, then yields S_OK as the return value. TRUE has pages
  // of the scheme treated as a secure context, as https pages are.
  HRESULT STDMETHODCALLTYPE get_TreatAsSecure(BOOL* oui) override { return (*oui = TRUE, S_OK); }
  HRESULT STDMETHODCALLTYPE put_TreatAsSecure(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_HasAuthorityComponent(BOOL* oui) override { return (*oui = TRUE, S_OK); }
  HRESULT STDMETHODCALLTYPE put_HasAuthorityComponent(BOOL) override { return E_NOTIMPL; }
  // Only the application's own pages may ask this scheme for anything.
  HRESULT STDMETHODCALLTYPE GetAllowedOrigins(UINT32* nombre, LPWSTR** origines) override {
    *origines = static_cast<LPWSTR*>(::CoTaskMemAlloc(sizeof(LPWSTR)));
    if (*origines == nullptr) return E_OUTOFMEMORY;
    *nombre = 1;
    // The array and the string in its only slot are two separate allocations, both left to the
    // caller; the result of the copy becomes the method's own.
    return copier(origine_, *origines);
  }
  HRESULT STDMETHODCALLTYPE SetAllowedOrigins(UINT32, LPCWSTR*) override { return E_NOTIMPL; }

 private:
  std::wstring schema_;
  std::wstring origine_;
};

// Carries two interfaces on one object: the basic options (language, minimum version, sign-on) and
// the later one through which the runtime asks for custom schemes. Its values are fixed, hence the
// setters that answer E_NOTIMPL.
class OptionsEnvironnement final
    : public ObjetCom<ICoreWebView2EnvironmentOptions, ICoreWebView2EnvironmentOptions4> {
 public:
  explicit OptionsEnvironnement(Com<ICoreWebView2CustomSchemeRegistration> schema)
      : ObjetCom({IID_ICoreWebView2EnvironmentOptions, IID_ICoreWebView2EnvironmentOptions4}),
        schema_(std::move(schema)) {}

  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* valeur) override { return copier(L"", valeur); }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* valeur) override { return copier(L"fr-FR", valeur); }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR) override { return E_NOTIMPL; }
  // The runtime must be at least as recent as the SDK the window was built with.
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* valeur) override {
    return copier(VELDOR_WEBVIEW2_VERSION_MINIMALE, valeur);
  }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* oui) override {
    return (*oui = FALSE, S_OK);
  }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE GetCustomSchemeRegistrations(UINT32* nombre,
                                                         ICoreWebView2CustomSchemeRegistration*** schemas) override {
    *schemas = static_cast<ICoreWebView2CustomSchemeRegistration**>(
        ::CoTaskMemAlloc(sizeof(ICoreWebView2CustomSchemeRegistration*)));
    if (*schemas == nullptr) return E_OUTOFMEMORY;
    // The caller gets a reference of its own and releases it when done. Without this AddRef, that
    // release would use up the reference held by schema_, and the registration could be destroyed
    // while still needed.
    schema_->AddRef();
    (*schemas)[0] = schema_.get();
    *nombre = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetCustomSchemeRegistrations(UINT32, ICoreWebView2CustomSchemeRegistration**) override {
    return E_NOTIMPL;
  }

 private:
  Com<ICoreWebView2CustomSchemeRegistration> schema_;
};

}  // namespace

// Builds the registration first, then the options object that keeps it. Both texts are copied into
// wide strings, so the pointers need to stay valid only during the call, but neither may be null.
Com<ICoreWebView2EnvironmentOptions> options_environnement(const wchar_t* schema, const wchar_t* origine) {
  Com<ICoreWebView2CustomSchemeRegistration> enregistrement(new EnregistrementSchema(schema, origine));
  return Com<ICoreWebView2EnvironmentOptions>(
      static_cast<ICoreWebView2EnvironmentOptions*>(new OptionsEnvironnement(std::move(enregistrement))));
}

}  // namespace veldor::plateforme
