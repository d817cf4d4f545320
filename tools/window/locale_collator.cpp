#include "tools/window/locale_collator.h"

#include "text/wide_text.h"

namespace tallix {

namespace {

template <typename Function>
Function KernelFunction(const char* pszName) noexcept {
  HMODULE hKernel = ::GetModuleHandleW(L"kernel32.dll");
  return hKernel ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(hKernel, pszName))) : nullptr;
}

}  // namespace

CLocaleCollator::CLocaleCollator() noexcept
    : m_pCompare(KernelFunction<CompareStringExFunction>("CompareStringEx")),
      m_pMap(KernelFunction<LCMapStringExFunction>("LCMapStringEx")) {}

int CLocaleCollator::Compare(std::u16string_view a, std::u16string_view b) const noexcept {
  if (m_pCompare) {
    // The user's locale: a null name. A failure (0) falls back.
    const int result = m_pCompare(nullptr, 0, AsWide(a), static_cast<int>(a.size()), AsWide(b),
                                  static_cast<int>(b.size()), nullptr, nullptr, 0);
    if (result != 0) return result - CSTR_EQUAL;
  }
  return a.compare(b);
}

bool CLocaleCollator::AppendSortKey(std::u16string_view text, std::string& keys) const {
  // Without CompareStringEx there is no locale order for the keys to follow.
  if (!m_pMap || !m_pCompare) return false;
  const int length = static_cast<int>(text.size());
  // A key takes a few bytes per character; asked for when more.
  const size_t start = keys.size();
  int capacity = 4 * length + 16;
  for (int attempt = 0; attempt < 2; ++attempt) {
    keys.resize(start + static_cast<size_t>(capacity));
    // A sort key is bytes, though the function's buffer is typed as text.
    const int written = m_pMap(nullptr, LCMAP_SORTKEY, AsWide(text), length,
                               reinterpret_cast<LPWSTR>(keys.data() + start), capacity, nullptr, nullptr, 0);
    if (written > 0) {
      keys.resize(start + static_cast<size_t>(written));
      return true;
    }
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    capacity = m_pMap(nullptr, LCMAP_SORTKEY, AsWide(text), length, nullptr, 0, nullptr, nullptr, 0);
    if (capacity <= 0) break;
  }
  keys.resize(start);
  return false;
}

}  // namespace tallix
