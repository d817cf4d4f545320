#include "player/attribute_text.h"

#include <cwctype>
#include <string_view>

#include "text/wide_text.h"

namespace tallix {

std::wstring_view NormalisedAttributeView(BSTR bstrText) noexcept {
  if (!bstrText) return {};
  std::wstring_view text(bstrText, ::SysStringLen(bstrText));
  text = text.substr(0, text.find(L'\0'));
  size_t nBegin = 0;
  size_t nEnd = text.size();
  while (nBegin < nEnd && std::iswspace(text[nBegin])) ++nBegin;
  while (nEnd > nBegin && std::iswspace(text[nEnd - 1])) --nEnd;
  return text.substr(nBegin, nEnd - nBegin);
}

CSharedString NormaliseAttributeText(BSTR bstrText) {
  const std::wstring_view text = NormalisedAttributeView(bstrText);
  return FromWide(text.data(), text.size());
}

}  // namespace tallix
