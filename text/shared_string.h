// CSharedString: the one text type of the system. Immutable UTF-16 text whose
// copies share one reference-counted buffer, so a value held by a count map, a
// ranked list and a recording costs one allocation.
//
// The reference count is a plain integer: every text lives on the player's
// thread, like the store that holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/text_pool.h"

namespace tallix {

class CSharedString {
 public:
  CSharedString() noexcept = default;
  // Copies `length` units. Throws std::bad_alloc when memory runs out.
  CSharedString(const char16_t* pUnits, size_t length);
  explicit CSharedString(std::u16string_view text) : CSharedString(text.data(), text.size()) {}

  CSharedString(const CSharedString& other) noexcept;
  CSharedString(CSharedString&& other) noexcept;
  CSharedString& operator=(const CSharedString& other) noexcept;
  CSharedString& operator=(CSharedString&& other) noexcept;
  // Inline, so that a container of texts already let go frees no slower than
  // its memory.
  ~CSharedString() {
    if (m_pRep) Release();
  }

  size_t GetLength() const noexcept { return m_pRep ? m_pRep->nLength : 0; }
  bool IsEmpty() const noexcept { return GetLength() == 0; }
  // Always NUL-terminated; an empty text gives a static empty buffer.
  const char16_t* GetData() const noexcept { return m_pRep ? m_pRep->Units() : kEmpty; }
  std::u16string_view View() const noexcept { return {GetData(), GetLength()}; }
  char16_t operator[](size_t index) const noexcept { return GetData()[index]; }

  // A text of `length` units written in place by `fill(char16_t* pUnits)`,
  // which must write all of them; saves the copy of a decoded text.
  template <typename Fill>
  static CSharedString Build(size_t length, Fill&& fill) {
    CSharedString text;
    if (length != 0) fill(text.AllocateUnits(length));
    return text;
  }

  // The same with the buffer cut from `arena` (text_pool.h).
  template <typename Fill>
  static CSharedString Build(CTextArena& arena, size_t length, Fill&& fill) {
    CSharedString text;
    if (length != 0) fill(text.AllocateUnits(length, &arena));
    return text;
  }

  // A new text: this one followed by `suffix`.
  CSharedString Concat(std::u16string_view suffix) const;

  // Lets go of the text, like assigning an empty one, but a buffer whose last
  // reference goes joins `batch` to be freed with others, unwritten: a store
  // that goes then only reads its texts.
  void ReleaseInto(CTextBlockBatch& batch) noexcept {
    if (m_pRep && m_pRep->nRefs == 1) {
      batch.Add(m_pRep, sizeof(Rep) + (m_pRep->nLength + 1) * sizeof(char16_t));
    } else if (m_pRep) {
      --m_pRep->nRefs;
    }
    m_pRep = nullptr;
  }

  // True when both share one buffer (used by tests of sharing).
  bool SharesBufferWith(const CSharedString& other) const noexcept { return m_pRep == other.m_pRep; }

  friend bool operator==(const CSharedString& a, const CSharedString& b) noexcept {
    return a.m_pRep == b.m_pRep || a.View() == b.View();
  }
  friend bool operator!=(const CSharedString& a, const CSharedString& b) noexcept { return !(a == b); }

 private:
  // One allocation: this header, then the units and a terminating NUL.
  struct Rep {
    uint32_t nRefs;
    uint32_t nLength;

    char16_t* Units() noexcept { return reinterpret_cast<char16_t*>(this + 1); }
  };
  static constexpr char16_t kEmpty[1] = {0};

  // Gives this (empty) text a buffer of `length` units plus the NUL.
  void Allocate(size_t length, CTextArena* pArena = nullptr);
  char16_t* AllocateUnits(size_t length, CTextArena* pArena = nullptr);
  void Release() noexcept;

  Rep* m_pRep = nullptr;
};

}  // namespace tallix
