#include "com/registrar.h"

#include <new>

#include "com/registrar_script.h"
#include "com/registrar_writer.h"

namespace tallix {
namespace {

wchar_t LowerAscii(wchar_t c) noexcept {
  return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool StartsWithIgnoringAsciiCase(std::wstring_view text, std::wstring_view prefix) noexcept {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
  }
  return true;
}

}  // namespace

void CRegistrar::AddReplacement(std::wstring strName, std::wstring strValue) {
  m_replacements.emplace_back(L'%' + std::move(strName) + L'%', std::move(strValue));
}

std::wstring CRegistrar::ReplaceNames(std::wstring_view script) const {
  std::wstring result;
  result.reserve(script.size());
  size_t pos = 0;
  while (pos < script.size()) {
    const std::pair<std::wstring, std::wstring>* pMatch = nullptr;
    if (script[pos] == L'%') {
      for (const auto& replacement : m_replacements) {
        if (StartsWithIgnoringAsciiCase(script.substr(pos), replacement.first)) {
          pMatch = &replacement;
          break;
        }
      }
    }
    if (pMatch) {
      result += pMatch->second;
      pos += pMatch->first.size();
    } else {
      result += script[pos++];
    }
  }
  return result;
}

HRESULT CRegistrar::ProcessScript(std::wstring_view script, bool bRegister) const noexcept {
  try {
    std::vector<RegistryScriptBlock> blocks;
    if (!ParseRegistryScript(ReplaceNames(script), blocks)) return DISP_E_EXCEPTION;

    HRESULT hr = S_OK;
    if (bRegister) {
      for (size_t i = 0; SUCCEEDED(hr) && i < blocks.size(); ++i) {
        hr = RegisterBlock(blocks[i]);
        // A failed block is undone at once; the write's failure is the answer.
        if (FAILED(hr)) UnregisterBlock(blocks[i]);
      }
    } else {
      for (const RegistryScriptBlock& block : blocks) {
        HRESULT hrBlock = UnregisterBlock(block);
        if (SUCCEEDED(hr)) hr = hrBlock;
      }
    }
    return hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

std::wstring DoubleSingleQuotes(std::wstring_view text) {
  std::wstring result;
  result.reserve(text.size());
  for (wchar_t c : text) {
    result += c;
    if (c == L'\'') result += L'\'';
  }
  return result;
}

}  // namespace tallix
