#include "tools/window/locale_collator.h"

#include "text/wide_text.h"

namespace tallix {

CLocaleCollator::CLocaleCollator() noexcept {
  if (HMODULE hKernel = ::GetModuleHandleW(L"kernel32.dll")) {
    m_pCompare = reinterpret_cast<CompareStringExFunction>(
        reinterpret_cast<void*>(::GetProcAddress(hKernel, "CompareStringEx")));
  }
}

int CLocaleCollator::Compare(std::u16string_view a, std::u16string_view b) const noexcept {
  if (m_pCompare) {
    // The user's locale: a null name. A failure (0) falls back.
    const int result = m_pCompare(nullptr, 0, AsWide(a), static_cast<int>(a.size()), AsWide(b),
                                  static_cast<int>(b.size()), nullptr, nullptr, 0);
    if (result != 0) return result - CSTR_EQUAL;
  }
  return a.compare(b);
}

}  // namespace tallix
