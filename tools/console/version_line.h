// The line a tool prints for --version: its name and the product's version.
#pragma once

#include <string>

#include "module/version.h"

namespace tallix {

inline std::u16string VersionLine(const char16_t* pszProgram) {
  return std::u16string(pszProgram) + u" " TALLIX_VERSION_DOTTED u"\n";
}

}  // namespace tallix
