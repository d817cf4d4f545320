// CComPtr<T>: a counted interface reference. It adds a reference when it takes
// a pointer and releases it when it lets go.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <utility>

namespace tallix {

// What operator-> hands out: AddRef and Release are hidden, so that no caller
// can unbalance the count the holder keeps.
template <typename T>
class NoAddRefReleaseOnCComPtr : public T {
 private:
  ULONG STDMETHODCALLTYPE AddRef() override = 0;
  ULONG STDMETHODCALLTYPE Release() override = 0;
};

template <typename T>
class CComPtr {
 public:
  CComPtr() noexcept = default;
  CComPtr(std::nullptr_t) noexcept {}
  CComPtr(T* p) noexcept : m_p(p) {
    if (m_p) m_p->AddRef();
  }
  CComPtr(const CComPtr& other) noexcept : CComPtr(other.m_p) {}
  CComPtr(CComPtr&& other) noexcept : m_p(other.Detach()) {}
  ~CComPtr() { Release(); }

  CComPtr& operator=(const CComPtr& other) noexcept {
    CComPtr(other).Swap(*this);
    return *this;
  }
  CComPtr& operator=(CComPtr&& other) noexcept {
    CComPtr(std::move(other)).Swap(*this);
    return *this;
  }
  CComPtr& operator=(T* p) noexcept {
    CComPtr(p).Swap(*this);
    return *this;
  }
  CComPtr& operator=(std::nullptr_t) noexcept {
    Release();
    return *this;
  }

  T* Get() const noexcept { return m_p; }
  operator T*() const noexcept { return m_p; }
  NoAddRefReleaseOnCComPtr<T>* operator->() const noexcept {
    return reinterpret_cast<NoAddRefReleaseOnCComPtr<T>*>(m_p);
  }
  explicit operator bool() const noexcept { return m_p != nullptr; }

  // For out-parameters: releases what is held, then gives the slot.
  T** operator&() noexcept {
    Release();
    return &m_p;
  }

  void Release() noexcept {
    if (T* p = std::exchange(m_p, nullptr)) p->Release();
  }
  // Takes over a reference the caller owns.
  void Attach(T* p) noexcept {
    Release();
    m_p = p;
  }
  T* Detach() noexcept { return std::exchange(m_p, nullptr); }
  void Swap(CComPtr& other) noexcept { std::swap(m_p, other.m_p); }

  template <typename Q>
  HRESULT QueryInterface(Q** ppOut) const noexcept {
    if (!m_p) return E_POINTER;
    return m_p->QueryInterface(__uuidof(Q), reinterpret_cast<void**>(ppOut));
  }

 private:
  T* m_p = nullptr;
};

}  // namespace tallix
