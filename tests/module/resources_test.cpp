// The resources of the built DLL, read as the player and the shell read
// them: strings, registry script, version block, manifest, all US English.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "module/resource_ids.h"
#include "tests/module/server_module.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

const WORD kUsEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

std::string ReadFile(const std::wstring& path) {
  UniqueFileHandle hFile(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  std::string content;
  char buffer[4096];
  DWORD cbRead = 0;
  while (hFile && ::ReadFile(hFile.get(), buffer, sizeof buffer, &cbRead, nullptr) && cbRead > 0) {
    content.append(buffer, cbRead);
  }
  return content;
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_hModule); }

  // The raw bytes of one resource in US English; empty when it is missing.
  std::string_view Resource(const wchar_t* pszType, const wchar_t* pszName) const {
    HRSRC hInfo = ::FindResourceExW(m_hModule.get(), pszType, pszName, kUsEnglish);
    HGLOBAL hData = hInfo ? ::LoadResource(m_hModule.get(), hInfo) : nullptr;
    const char* pData = hData ? static_cast<const char*>(::LockResource(hData)) : nullptr;
    return pData ? std::string_view(pData, ::SizeofResource(m_hModule.get(), hInfo)) : std::string_view();
  }

  std::wstring String(UINT nId) const {
    const wchar_t* pText = nullptr;
    int cchText = ::LoadStringW(m_hModule.get(), nId, reinterpret_cast<wchar_t*>(&pText), 0);
    return cchText > 0 ? std::wstring(pText, static_cast<size_t>(cchText)) : std::wstring();
  }

  UniqueLibrary m_hModule{::LoadLibraryExW(test::ServerDllPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)};
};

TEST_F(ResourcesTest, TheStringTableHoldsTheNameTheDescriptionAndTheWebAddress) {
  EXPECT_FALSE(Resource(RT_STRING, MAKEINTRESOURCEW(IDS_FRIENDLYNAME / 16 + 1)).empty());
  EXPECT_EQ(String(IDS_FRIENDLYNAME), L"Tallix (Monitor)");
  EXPECT_EQ(String(IDS_DESCRIPTION),
            L"Monitors most popular tracks. This must be enabled in order to track the most popular items.");
  EXPECT_EQ(String(IDS_WEBADDRESS), L"" TALLIX_WEB_ADDRESS);
}

TEST_F(ResourcesTest, TheDialogsLinkShowsTheWebAddressOfString104) {
  std::string_view dialog = Resource(RT_DIALOG, MAKEINTRESOURCEW(104));
  ASSERT_FALSE(dialog.empty());
  const std::wstring address = L"" TALLIX_WEB_ADDRESS;
  std::string_view addressBytes(reinterpret_cast<const char*>(address.c_str()), (address.size() + 1) * sizeof(wchar_t));
  EXPECT_NE(dialog.find(addressBytes), std::string_view::npos);
}

TEST_F(ResourcesTest, TheRegistryScriptIsTheScriptFileAs8BitText) {
  const std::string expected = ReadFile(test::WindowsPathOf(TALLIX_REGISTRY_SCRIPT));
  ASSERT_FALSE(expected.empty());
  std::string_view script = Resource(L"REGISTRY", MAKEINTRESOURCEW(IDR_REGISTRYSCRIPT));
  EXPECT_EQ(script, expected);
  for (char c : script) ASSERT_TRUE(c > 0 && c < 0x7f) << "not 7-bit text: " << int(c);
}

TEST_F(ResourcesTest, TheManifestIsAnEmptyAssembly) {
  // Id 2: the manifest of a DLL, as opposed to 1 for a program.
  std::string manifest(Resource(RT_MANIFEST, MAKEINTRESOURCEW(2)));
  const std::string open = R"(<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">)";
  size_t nOpen = manifest.find(open);
  size_t nClose = manifest.find("</assembly>");
  ASSERT_NE(nOpen, std::string::npos) << manifest;
  ASSERT_NE(nClose, std::string::npos) << manifest;
  EXPECT_EQ(manifest.find_first_not_of(" \t\r\n", nOpen + open.size()), nClose) << "the assembly has content";
}

class VersionBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring path = test::ServerDllPath();
    DWORD dwHandle = 0;
    m_block.resize(::GetFileVersionInfoSizeW(path.c_str(), &dwHandle));
    ASSERT_FALSE(m_block.empty());
    ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(m_block.size()), m_block.data()));
  }

  template <typename T>
  const T* Query(const std::wstring& subBlock, UINT* pcb = nullptr) {
    void* pValue = nullptr;
    UINT cbValue = 0;
    if (!::VerQueryValueW(m_block.data(), subBlock.c_str(), &pValue, &cbValue)) return nullptr;
    if (pcb) *pcb = cbValue;
    return static_cast<const T*>(pValue);
  }

  std::vector<BYTE> m_block;
};

TEST_F(VersionBlockTest, TheFixedPartGivesVersion1010AndAnUnknownFileType) {
  const VS_FIXEDFILEINFO* pInfo = Query<VS_FIXEDFILEINFO>(L"\\");
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(pInfo->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(pInfo->dwFileVersionLS, 0x00010000u);
  EXPECT_EQ(pInfo->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(pInfo->dwProductVersionLS, 0x00010000u);
  EXPECT_EQ(pInfo->dwFileFlagsMask, 0x17u);
  EXPECT_EQ(pInfo->dwFileFlags, 0u);
  EXPECT_EQ(pInfo->dwFileOS, DWORD{VOS__WINDOWS32});
  EXPECT_EQ(pInfo->dwFileType, DWORD{VFT_UNKNOWN});
  EXPECT_EQ(pInfo->dwFileSubtype, 0u);
}

TEST_F(VersionBlockTest, TheUsEnglishStringTableNamesTheProduct) {
  const std::pair<const wchar_t*, const wchar_t*> kStrings[] = {
      {L"FileDescription", L"Tallix Plugin Server"}, {L"FileVersion", L"1, 0, 1, 0"},
      {L"InternalName", L"Tallix"},                  {L"OriginalFilename", L"Tallix"},
      {L"ProductName", L"Tallix Plugin"},            {L"ProductVersion", L"1, 0, 1, 0"},
  };
  for (const auto& [pszName, pszText] : kStrings) {
    const wchar_t* pValue = Query<wchar_t>(std::wstring(L"\\StringFileInfo\\040904b0\\") + pszName);
    ASSERT_NE(pValue, nullptr) << std::string(pszName, pszName + wcslen(pszName));
    EXPECT_STREQ(pValue, pszText);
  }
  for (const wchar_t* pszName : {L"CompanyName", L"LegalCopyright"}) {
    const wchar_t* pValue = Query<wchar_t>(std::wstring(L"\\StringFileInfo\\040904b0\\") + pszName);
    ASSERT_NE(pValue, nullptr);
    EXPECT_GT(wcslen(pValue), 0u);
  }
}

TEST_F(VersionBlockTest, TheTranslationIsUsEnglishUnicode) {
  UINT cbTranslation = 0;
  const WORD* pTranslation = Query<WORD>(L"\\VarFileInfo\\Translation", &cbTranslation);
  ASSERT_NE(pTranslation, nullptr);
  ASSERT_EQ(cbTranslation, 2 * sizeof(WORD));
  EXPECT_EQ(pTranslation[0], 0x0409);
  EXPECT_EQ(pTranslation[1], 0x04B0);
}

}  // namespace
}  // namespace tallix
