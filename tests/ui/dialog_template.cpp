#include "tests/ui/dialog_template.h"

#include <cstring>

namespace tallix::test {

namespace {

// Reads the template's fields in order and fails, rather than reading on,
// at the end of the resource.
class CTemplateReader {
 public:
  CTemplateReader(const void* pData, size_t nSize) noexcept
      : m_pData(static_cast<const BYTE*>(pData)), m_nSize(pData ? nSize : 0) {}

  template <typename T>
  bool Read(T& value) noexcept {
    if (m_nSize - m_nOffset < sizeof(T)) return false;
    std::memcpy(&value, m_pData + m_nOffset, sizeof(T));
    m_nOffset += sizeof(T);
    return true;
  }

  bool ReadText(std::wstring& text) {
    text.clear();
    for (;;) {
      WORD wUnit = 0;
      if (!Read(wUnit)) return false;
      if (wUnit == 0) return true;
      text.push_back(static_cast<wchar_t>(wUnit));
    }
  }

  // A name or an ordinal (0xFFFF, then the number), or nothing (0).
  bool ReadNameOrOrdinal(std::wstring& text) {
    WORD wFirst = 0;
    if (!Read(wFirst)) return false;
    if (wFirst == 0) {
      text.clear();
      return true;
    }
    if (wFirst == 0xFFFF) {
      WORD wOrdinal = 0;
      if (!Read(wOrdinal)) return false;
      text = L"#" + std::to_wstring(wOrdinal);
      return true;
    }
    m_nOffset -= sizeof(WORD);
    return ReadText(text);
  }

  bool Skip(size_t nBytes) noexcept {
    if (m_nSize - m_nOffset < nBytes) return false;
    m_nOffset += nBytes;
    return true;
  }

  // Every item starts on a DWORD boundary.
  bool AlignToDword() noexcept { return Skip((4 - m_nOffset % 4) % 4); }

 private:
  const BYTE* m_pData;
  size_t m_nSize;
  size_t m_nOffset = 0;
};

std::wstring PredefinedClassName(const std::wstring& strClass) {
  static const wchar_t* const kNames[] = {L"Button", L"Edit", L"Static", L"ListBox", L"ScrollBar", L"ComboBox"};
  for (int i = 0; i < 6; ++i) {
    if (strClass == L"#" + std::to_wstring(0x80 + i)) return kNames[i];
  }
  return strClass;
}

bool ReadItem(CTemplateReader& reader, DialogItemTemplate& item) {
  DWORD dwId = 0;
  if (!reader.AlignToDword() || !reader.Read(item.dwHelpId) || !reader.Read(item.dwExStyle) ||
      !reader.Read(item.dwStyle) || !reader.Read(item.x) || !reader.Read(item.y) || !reader.Read(item.cx) ||
      !reader.Read(item.cy) || !reader.Read(dwId) || !reader.ReadNameOrOrdinal(item.strClass) ||
      !reader.ReadNameOrOrdinal(item.strText) || !reader.Read(item.wExtraBytes) ||
      !reader.Skip(item.wExtraBytes)) {
    return false;
  }
  item.nId = static_cast<LONG>(dwId);
  item.strClass = PredefinedClassName(item.strClass);
  return true;
}

}  // namespace

bool ReadDialogTemplateEx(const void* pData, size_t nSize, DialogTemplate& dialog) {
  CTemplateReader reader(pData, nSize);
  WORD wItems = 0;
  if (!reader.Read(dialog.wVersion) || !reader.Read(dialog.wSignature) || dialog.wVersion != 1 ||
      dialog.wSignature != 0xFFFF || !reader.Read(dialog.dwHelpId) || !reader.Read(dialog.dwExStyle) ||
      !reader.Read(dialog.dwStyle) || !reader.Read(wItems) || !reader.Read(dialog.x) || !reader.Read(dialog.y) ||
      !reader.Read(dialog.cx) || !reader.Read(dialog.cy) || !reader.ReadNameOrOrdinal(dialog.strMenu) ||
      !reader.ReadNameOrOrdinal(dialog.strClass) || !reader.ReadText(dialog.strCaption)) {
    return false;
  }
  if (dialog.dwStyle & (DS_SETFONT | DS_SHELLFONT)) {
    if (!reader.Read(dialog.wPointSize) || !reader.Read(dialog.wWeight) || !reader.Read(dialog.bItalic) ||
        !reader.Read(dialog.bCharSet) || !reader.ReadText(dialog.strFont)) {
      return false;
    }
  }
  dialog.items.resize(wItems);
  for (DialogItemTemplate& item : dialog.items) {
    if (!ReadItem(reader, item)) return false;
  }
  return true;
}

}  // namespace tallix::test
