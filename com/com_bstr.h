// CComBSTR: owns one COM string. Strings passed to the player are allocated
// here and freed when the holder goes; strings the player returns are taken
// over through operator& and freed the same way.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <memory>
#include <new>
#include <string_view>
#include <utility>

namespace tallix {

class CComBSTR {
 public:
  CComBSTR() noexcept = default;
  // Throws std::bad_alloc when the string cannot be allocated.
  explicit CComBSTR(std::wstring_view text)
      : m_str(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {
    if (!m_str) throw std::bad_alloc();
  }
  CComBSTR(const CComBSTR&) = delete;
  CComBSTR& operator=(const CComBSTR&) = delete;
  CComBSTR(CComBSTR&& other) noexcept : m_str(other.Detach()) {}
  CComBSTR& operator=(CComBSTR&& other) noexcept {
    if (this != std::addressof(other)) Attach(other.Detach());
    return *this;
  }
  ~CComBSTR() { Empty(); }

  BSTR Get() const noexcept { return m_str; }
  operator BSTR() const noexcept { return m_str; }
  // The length the string's prefix records; 0 for a null string.
  UINT Length() const noexcept { return ::SysStringLen(m_str); }

  // For out-parameters: frees what is held, then gives the slot.
  BSTR* operator&() noexcept {
    Empty();
    return &m_str;
  }
  void Empty() noexcept {
    if (BSTR s = std::exchange(m_str, nullptr)) ::SysFreeString(s);
  }
  void Attach(BSTR s) noexcept {
    Empty();
    m_str = s;
  }
  BSTR Detach() noexcept { return std::exchange(m_str, nullptr); }

 private:
  BSTR m_str = nullptr;
};

}  // namespace tallix
