// COM by hand for the WebView2 window (MinGW has no WRL): an owning pointer,
// and handler objects that forward Invoke to a std::function.
#pragma once

#include <WebView2.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <utility>

namespace veldor::plateforme {

template <typename T>
class Com {
 public:
  Com() = default;
  explicit Com(T* adopte) : pointeur_(adopte) {}  // takes over one reference
  Com(const Com& autre) : pointeur_(autre.pointeur_) {
    if (pointeur_ != nullptr) pointeur_->AddRef();
  }
  Com& operator=(Com autre) {
    std::swap(pointeur_, autre.pointeur_);
    return *this;
  }
  ~Com() {
    if (pointeur_ != nullptr) pointeur_->Release();
  }

  // A pointer lent by a caller, kept with a reference of our own.
  static Com garder(T* prete) {
    if (prete != nullptr) prete->AddRef();
    return Com(prete);
  }

  T* get() const { return pointeur_; }
  T* operator->() const { return pointeur_; }
  explicit operator bool() const { return pointeur_ != nullptr; }

  // For the out-parameters of COM calls.
  T** sortie() {
    *this = Com();
    return &pointeur_;
  }

  template <typename U>
  Com<U> demander(REFIID iid) const {
    U* autre = nullptr;
    if (pointeur_ == nullptr || FAILED(pointeur_->QueryInterface(iid, reinterpret_cast<void**>(&autre)))) return {};
    return Com<U>(autre);
  }

 private:
  T* pointeur_ = nullptr;
};

// An object made with `new` and handed out as the COM interfaces listed, each
// with its IID in the same order; the first one also stands for IUnknown.
template <typename... Interfaces>
class ObjetCom : public Interfaces... {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** objet) override {
    void* const interfaces[] = {static_cast<Interfaces*>(this)...};
    *objet = iid == IID_IUnknown ? interfaces[0] : nullptr;
    for (std::size_t rang = 0; rang < iids_.size() && *objet == nullptr; ++rang) {
      if (iid == iids_[rang]) *objet = interfaces[rang];
    }
    if (*objet == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG restantes = --references_;
    if (restantes == 0) delete this;
    return restantes;
  }

 protected:
  explicit ObjetCom(std::array<IID, sizeof...(Interfaces)> iids) : iids_(iids) {}
  virtual ~ObjetCom() = default;

 private:
  std::array<IID, sizeof...(Interfaces)> iids_;
  std::atomic<ULONG> references_{1};
};

template <typename Interface, typename Methode>
class Rappel;

template <typename Interface, typename... Arguments>
class Rappel<Interface, HRESULT (Interface::*)(Arguments...)> final : public ObjetCom<Interface> {
 public:
  Rappel(REFIID iid, std::function<HRESULT(Arguments...)> fonction)
      : ObjetCom<Interface>({iid}), fonction_(std::move(fonction)) {}
  HRESULT STDMETHODCALLTYPE Invoke(Arguments... arguments) override { return fonction_(arguments...); }

 private:
  std::function<HRESULT(Arguments...)> fonction_;
};

// A handler of interface `Interface` (its IID in `iid`) that calls `fonction`.
template <typename Interface, typename Fonction>
Com<Interface> rappel(REFIID iid, Fonction fonction) {
  return Com<Interface>(new Rappel<Interface, decltype(&Interface::Invoke)>(iid, std::move(fonction)));
}

// Environment options that register `schema` as a secure scheme with an
// authority (so that IndexedDB, local storage and Web Crypto work there).
Com<ICoreWebView2EnvironmentOptions> options_environnement(const wchar_t* schema, const wchar_t* origine);

}  // namespace veldor::plateforme
