// The copy of one text into a fixed field of the shared block.
#pragma once

#include <cstdint>

#include "snapshot/tallix_list.h"

namespace tallix {

// Copies the NUL-terminated `pszSource` into `pField`, a field of
// TALLIX_CHARS_PER_TEXT units, writing at most `nCapacity` units (taken as at
// most the field's size) including the closing NUL. A text that does not fit
// is cut to its first nCapacity - 1 units, possibly inside a surrogate pair.
// A capacity of 0 writes nothing and fails; otherwise the copy succeeds,
// whether the text fitted or was cut. Units after the NUL are left as they
// are: the publication zeroes the fields first.
bool BoundedCopy(TallixTextUnit* pField, const char16_t* pszSource, uint32_t nCapacity) noexcept;

}  // namespace tallix
