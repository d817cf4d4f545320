#include "snapshot/bounded_copy.h"

namespace tallix {

bool BoundedCopy(TallixTextUnit* pField, const char16_t* pszSource, uint32_t nCapacity) noexcept {
  // The header that supplies the capacity can be changed by any client, so the
  // field's own size is the last word.
  const uint32_t nLimit = nCapacity < TALLIX_CHARS_PER_TEXT ? nCapacity : TALLIX_CHARS_PER_TEXT;
  if (nLimit == 0) return false;
  uint32_t nCopied = 0;
  while (nCopied < nLimit && pszSource[nCopied] != u'\0') {
    pField[nCopied] = static_cast<TallixTextUnit>(pszSource[nCopied]);
    ++nCopied;
  }
  // Either the source ended (NUL after it) or the field is full (the NUL
  // replaces the last unit copied).
  pField[nCopied < nLimit ? nCopied : nLimit - 1] = 0;
  return true;
}

}  // namespace tallix
