#include "player/attribute_text.h"

#include <cwctype>
#include <string_view>

#include "text/wide_text.h"

namespace tallix {

CSharedString NormaliseAttributeText(BSTR bstrText) {
  if (!bstrText) return CSharedString();
  std::wstring_view text(bstrText, ::SysStringLen(bstrText));
  text = text.substr(0, text.find(L'\0'));
  size_t nBegin = 0;
  size_t nEnd = text.size();
  while (nBegin < nEnd && std::iswspace(text[nBegin])) ++nBegin;
  while (nEnd > nBegin && std::iswspace(text[nEnd - 1])) --nEnd;
  return FromWide(text.data() + nBegin, nEnd - nBegin);
}

}  // namespace tallix
