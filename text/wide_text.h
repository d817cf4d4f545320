// The one place where system text meets Windows text. On Windows wchar_t is a
// 16-bit UTF-16 unit like char16_t, so a conversion is a copy of the units (to
// CSharedString) or a view of them (to the API). Only these functions cast
// between the two unit types; the platform reads the units as its own type.
#pragma once

#ifndef _WIN32
#error "wide_text.h belongs to the Windows build"
#endif

#include <windows.h>
#include <oleauto.h>

#include <cstddef>
#include <cwchar>
#include <string_view>

#include "text/shared_string.h"

namespace tallix {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows text is UTF-16");

inline std::u16string_view AsView(const wchar_t* pUnits, size_t length) noexcept {
  return {reinterpret_cast<const char16_t*>(pUnits), length};
}

// A NUL-terminated wide text; null gives an empty view.
inline std::u16string_view AsView(const wchar_t* psz) noexcept {
  return psz ? AsView(psz, std::wcslen(psz)) : std::u16string_view();
}

inline CSharedString FromWide(const wchar_t* pUnits, size_t length) { return CSharedString(AsView(pUnits, length)); }

inline CSharedString FromWide(const wchar_t* psz) { return CSharedString(AsView(psz)); }

// A BSTR carries its length, and may hold NULs; null is the empty text.
inline CSharedString FromBstr(BSTR bstr) { return bstr ? FromWide(bstr, ::SysStringLen(bstr)) : CSharedString(); }

// NUL-terminated, valid while `text` lives.
inline const wchar_t* AsWide(const CSharedString& text) noexcept {
  return reinterpret_cast<const wchar_t*>(text.GetData());
}

inline const wchar_t* AsWide(std::u16string_view text) noexcept {
  return reinterpret_cast<const wchar_t*>(text.data());
}

}  // namespace tallix
