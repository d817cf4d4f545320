#include "text/shared_string.h"

#include <cstring>
#include <new>

#include "text/text_pool.h"

namespace tallix {

static_assert(sizeof(char16_t) == 2);
static_assert(alignof(char16_t) <= alignof(uint32_t));

void CSharedString::Allocate(size_t length, CTextArena* pArena) {
  if (length > (UINT32_MAX - sizeof(Rep)) / sizeof(char16_t) - 1) throw std::bad_alloc();
  const size_t size = sizeof(Rep) + (length + 1) * sizeof(char16_t);
  void* pMemory = pArena ? pArena->Allocate(size) : AllocateTextBlock(size);
  m_pRep = static_cast<Rep*>(pMemory);
  m_pRep->nRefs = 1;
  m_pRep->nLength = static_cast<uint32_t>(length);
  m_pRep->Units()[length] = 0;
}

char16_t* CSharedString::AllocateUnits(size_t length, CTextArena* pArena) {
  Allocate(length, pArena);
  return m_pRep->Units();
}

CSharedString::CSharedString(const char16_t* pUnits, size_t length) {
  if (length == 0) return;
  Allocate(length);
  std::memcpy(m_pRep->Units(), pUnits, length * sizeof(char16_t));
}

CSharedString::CSharedString(const CSharedString& other) noexcept : m_pRep(other.m_pRep) {
  if (m_pRep) ++m_pRep->nRefs;
}

CSharedString::CSharedString(CSharedString&& other) noexcept : m_pRep(other.m_pRep) { other.m_pRep = nullptr; }

CSharedString& CSharedString::operator=(const CSharedString& other) noexcept {
  if (other.m_pRep) ++other.m_pRep->nRefs;
  Release();
  m_pRep = other.m_pRep;
  return *this;
}

CSharedString& CSharedString::operator=(CSharedString&& other) noexcept {
  if (this != &other) {
    Release();
    m_pRep = other.m_pRep;
    other.m_pRep = nullptr;
  }
  return *this;
}

void CSharedString::Release() noexcept {
  if (m_pRep && --m_pRep->nRefs == 0) FreeTextBlock(m_pRep, sizeof(Rep) + (m_pRep->nLength + 1) * sizeof(char16_t));
  m_pRep = nullptr;
}

CSharedString CSharedString::Concat(std::u16string_view suffix) const {
  const size_t length = GetLength();
  if (suffix.empty()) return *this;
  if (length == 0) return CSharedString(suffix);
  if (suffix.size() > UINT32_MAX - length) throw std::bad_alloc();
  CSharedString joined;
  joined.Allocate(length + suffix.size());
  std::memcpy(joined.m_pRep->Units(), GetData(), length * sizeof(char16_t));
  std::memcpy(joined.m_pRep->Units() + length, suffix.data(), suffix.size() * sizeof(char16_t));
  return joined;
}

}  // namespace tallix
