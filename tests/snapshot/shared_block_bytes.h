// Reading and writing the shared block as raw bytes at absolute offsets, so
// that a layout fault cannot hide behind the very records under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace tallix::testing {

constexpr size_t kBlockSize = 6452;

constexpr size_t TitleAt(int nList) { return 12 + 920 * static_cast<size_t>(nList); }
constexpr size_t TextAt(int nList, int nEntry) { return TitleAt(nList) + 80 + 84 * static_cast<size_t>(nEntry); }
constexpr size_t CountAt(int nList, int nEntry) { return TextAt(nList, nEntry) + 80; }

inline uint32_t ReadU32(const unsigned char* pBytes, size_t nOffset) {
  return static_cast<uint32_t>(pBytes[nOffset]) | static_cast<uint32_t>(pBytes[nOffset + 1]) << 8 |
         static_cast<uint32_t>(pBytes[nOffset + 2]) << 16 | static_cast<uint32_t>(pBytes[nOffset + 3]) << 24;
}
inline int32_t ReadI32(const unsigned char* pBytes, size_t nOffset) {
  return static_cast<int32_t>(ReadU32(pBytes, nOffset));
}
inline void WriteU32(unsigned char* pBytes, size_t nOffset, uint32_t nValue) {
  for (int k = 0; k < 4; ++k) pBytes[nOffset + k] = static_cast<unsigned char>(nValue >> (8 * k));
}
inline void WriteHeader(unsigned char* pBytes, uint32_t nLists, uint32_t nItems, uint32_t nChars) {
  WriteU32(pBytes, 0, nLists);
  WriteU32(pBytes, 4, nItems);
  WriteU32(pBytes, 8, nChars);
}

inline char16_t ReadUnit(const unsigned char* pBytes, size_t nOffset) {
  return static_cast<char16_t>(pBytes[nOffset] | pBytes[nOffset + 1] << 8);
}

// The text of the 40-unit field at nOffset, up to its NUL (or all 40 units
// when a NUL is missing, which the caller then sees as a 40-unit text).
inline std::u16string ReadText(const unsigned char* pBytes, size_t nOffset) {
  std::u16string text;
  for (size_t k = 0; k < 40; ++k) {
    const char16_t unit = ReadUnit(pBytes, nOffset + 2 * k);
    if (unit == u'\0') break;
    text.push_back(unit);
  }
  return text;
}

// True when every unit of the field after its text's NUL is zero.
inline bool IsZeroAfterText(const unsigned char* pBytes, size_t nOffset) {
  const size_t nLength = ReadText(pBytes, nOffset).size();
  for (size_t k = 2 * nLength; k < 80; ++k) {
    if (pBytes[nOffset + k] != 0) return false;
  }
  return true;
}

}  // namespace tallix::testing
