// The cleaning of every text the player returns for an attribute.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string_view>

#include "text/shared_string.h"

namespace tallix {

// The text up to its first NUL, without the white space (iswspace) at both
// ends; a null string is the empty text. Throws std::bad_alloc.
CSharedString NormaliseAttributeText(BSTR bstrText);
// The same text as a view into the string, for texts only compared.
std::wstring_view NormalisedAttributeView(BSTR bstrText) noexcept;

}  // namespace tallix
