// The registrar against scripts given as text. HKCR and HKLM of this process
// are redirected into HKCU\Software\TallixTest, so the tests write nothing a
// real registration would see.
#include "com/registrar.h"

#include <gtest/gtest.h>
#include <sddl.h>
#include <windows.h>

#include <string>

#include "tests/module/registry_dump.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

using test::DumpKey;
using test::KeyExists;

const std::wstring kTestRoot = L"Software\\TallixTest";
const std::wstring kClassesRoot = kTestRoot + L"\\ClassesRoot";
const std::wstring kMachineRoot = kTestRoot + L"\\LocalMachine";
constexpr HRESULT kAccessDenied = HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);

// The shape of the module's own script, small enough to read at a glance.
const wchar_t kScript[] = LR"(
HKCR
{
    NoRemove CLSID
    {
        ForceRemove {11111111-2222-3333-4444-555555555555} = s 'Test Class'
        {
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
        }
    }
}
HKEY_LOCAL_MACHINE
{
    NoRemove SOFTWARE
    {
        NoRemove Plugins
        {
            ForceRemove {11111111-2222-3333-4444-555555555555}
            {
                val FriendlyName = s 'Name'
                val Capabilities = d '3758096385'
            }
        }
    }
}
)";

const wchar_t kClassKey[] = L"CLSID\\{11111111-2222-3333-4444-555555555555}";
const wchar_t kPluginKey[] = L"SOFTWARE\\Plugins\\{11111111-2222-3333-4444-555555555555}";

std::wstring Under(const std::wstring& root, const std::wstring& path) { return root + L"\\" + path; }

void CreateKey(const std::wstring& path) {
  UniqueRegistryKey hKey;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              hKey.put(), nullptr),
            ERROR_SUCCESS);
}

void SetString(const std::wstring& path, const wchar_t* pszName, const std::wstring& text) {
  ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, path.c_str(), pszName, REG_SZ, text.c_str(),
                              static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

void SetSecurity(const std::wstring& path, const wchar_t* pszSddl) {
  PSECURITY_DESCRIPTOR pDescriptor = nullptr;
  ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(pszSddl, SDDL_REVISION_1,
                                                                     &pDescriptor, nullptr));
  UniqueRegistryKey hKey;
  LONG lResult = ::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, READ_CONTROL | WRITE_DAC, hKey.put());
  if (lResult == ERROR_SUCCESS) lResult = ::RegSetKeySecurity(hKey.get(), DACL_SECURITY_INFORMATION, pDescriptor);
  ::LocalFree(pDescriptor);
  ASSERT_EQ(lResult, ERROR_SUCCESS);
}

// A key that refuses some rights to everyone until the test ends.
class ScopedLockedKey {
 public:
  ScopedLockedKey(std::wstring path, const wchar_t* pszDeniedRights) : m_path(std::move(path)) {
    CreateKey(m_path);
    SetSecurity(m_path, (L"D:(D;;" + std::wstring(pszDeniedRights) + L";;;WD)(A;;KA;;;WD)").c_str());
  }
  ~ScopedLockedKey() { SetSecurity(m_path, L"D:(A;;KA;;;WD)"); }

 private:
  std::wstring m_path;
};

class RegistrarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot.c_str());
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kClassesRoot.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, m_hClasses.put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kMachineRoot.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, m_hMachine.put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegOverridePredefKey(HKEY_CLASSES_ROOT, m_hClasses.get()), ERROR_SUCCESS);
    ASSERT_EQ(::RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_hMachine.get()), ERROR_SUCCESS);
    m_registrar.AddReplacement(L"MODULE", L"C:\\Plug-ins\\test.dll");
  }
  void TearDown() override {
    ::RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    m_hClasses.reset();
    m_hMachine.reset();
    EXPECT_EQ(::RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot.c_str()), ERROR_SUCCESS);
  }

  // Both redirected roots as one text.
  static std::wstring DumpRoots() {
    return DumpKey(HKEY_CURRENT_USER, kClassesRoot).value_or(L"missing") + L"--\n" +
           DumpKey(HKEY_CURRENT_USER, kMachineRoot).value_or(L"missing");
  }

  UniqueRegistryKey m_hClasses, m_hMachine;
  CRegistrar m_registrar;
};

const wchar_t kRegisteredRoots[] =
    L"[]\n"
    L"[CLSID]\n"
    L"[CLSID\\{11111111-2222-3333-4444-555555555555}]\n"
    L"@ = s 'Test Class'\n"
    L"[CLSID\\{11111111-2222-3333-4444-555555555555}\\InprocServer32]\n"
    L"@ = s 'C:\\Plug-ins\\test.dll'\n"
    L"ThreadingModel = s 'Apartment'\n"
    L"--\n"
    L"[]\n"
    L"[SOFTWARE]\n"
    L"[SOFTWARE\\Plugins]\n"
    L"[SOFTWARE\\Plugins\\{11111111-2222-3333-4444-555555555555}]\n"
    L"Capabilities = d 3758096385\n"
    L"FriendlyName = s 'Name'\n";

const wchar_t kEmptyNoRemoveKeys[] =
    L"[]\n"
    L"[CLSID]\n"
    L"--\n"
    L"[]\n"
    L"[SOFTWARE]\n"
    L"[SOFTWARE\\Plugins]\n";

TEST_F(RegistrarTest, RegistrationWritesEveryKeyWithItsDefaultAndNamedValues) {
  EXPECT_EQ(m_registrar.ProcessScript(kScript, true), S_OK);
  EXPECT_EQ(DumpRoots(), kRegisteredRoots);
}

TEST_F(RegistrarTest, RegisteringTwiceLeavesWhatRegisteringOnceLeaves) {
  ASSERT_EQ(m_registrar.ProcessScript(kScript, true), S_OK);
  EXPECT_EQ(m_registrar.ProcessScript(kScript, true), S_OK);
  EXPECT_EQ(DumpRoots(), kRegisteredRoots);
}

TEST_F(RegistrarTest, RegistrationClearsWhateverWasPlantedUnderForceRemoveKeys) {
  for (const wchar_t* pszKey : {kClassKey, kPluginKey}) {
    const std::wstring root = pszKey == kClassKey ? kClassesRoot : kMachineRoot;
    SetString(Under(root, pszKey), L"Planted", L"old");
    SetString(Under(root, pszKey) + L"\\Planted\\Deeper", nullptr, L"old");
    SetString(Under(root, pszKey) + L"\\InprocServer32", L"Planted", L"old");
  }
  EXPECT_EQ(m_registrar.ProcessScript(kScript, true), S_OK);
  EXPECT_EQ(DumpRoots(), kRegisteredRoots);
}

TEST_F(RegistrarTest, RegistrationKeepsWhatOthersWroteUnderNoRemoveKeys) {
  SetString(Under(kClassesRoot, L"CLSID\\{other}"), nullptr, L"Other Class");
  EXPECT_EQ(m_registrar.ProcessScript(kScript, true), S_OK);
  EXPECT_EQ(DumpKey(HKEY_CURRENT_USER, Under(kClassesRoot, L"CLSID\\{other}")), L"[]\n@ = s 'Other Class'\n");
}

TEST_F(RegistrarTest, RemovalDeletesTheScriptsKeysAndKeepsNoRemoveKeysEvenWhenEmpty) {
  ASSERT_EQ(m_registrar.ProcessScript(kScript, true), S_OK);
  EXPECT_EQ(m_registrar.ProcessScript(kScript, false), S_OK);
  EXPECT_EQ(DumpRoots(), kEmptyNoRemoveKeys);
}

TEST_F(RegistrarTest, RemovalWithNothingRegisteredSucceeds) {
  EXPECT_EQ(m_registrar.ProcessScript(kScript, false), S_OK);
  EXPECT_EQ(DumpRoots(), L"[]\n--\n[]\n");
}

TEST_F(RegistrarTest, RemovalKeepsAKeyThatStillHasOtherSubkeysButDropsItsNamedValues) {
  ASSERT_EQ(m_registrar.ProcessScript(kScript, true), S_OK);
  SetString(Under(kClassesRoot, kClassKey) + L"\\InprocServer32\\Foreign", nullptr, L"x");
  EXPECT_EQ(m_registrar.ProcessScript(kScript, false), S_OK);
  EXPECT_EQ(DumpKey(HKEY_CURRENT_USER, Under(kClassesRoot, kClassKey)),
            L"[]\n"
            L"@ = s 'Test Class'\n"
            L"[InprocServer32]\n"
            L"@ = s 'C:\\Plug-ins\\test.dll'\n"
            L"[InprocServer32\\Foreign]\n"
            L"@ = s 'x'\n");
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Under(kMachineRoot, kPluginKey)));
}

TEST_F(RegistrarTest, AFailedWriteUndoesItsBlockKeepsEarlierBlocksAndSkipsLaterOnes) {
  ScopedLockedKey locked(Under(kMachineRoot, L"Locked"), L"DCLC");
  const wchar_t kFailingScript[] = LR"(
    HKCR { Earlier = s 'stays' }
    HKLM
    {
        Written { val Value = s 'undone' Sub = s 'undone' }
        NoRemove Locked { Refused = s 'never' }
    }
    HKCR { Later = s 'never' }
  )";
  EXPECT_EQ(m_registrar.ProcessScript(kFailingScript, true), kAccessDenied);
  EXPECT_EQ(DumpRoots(), L"[]\n[Earlier]\n@ = s 'stays'\n--\n[]\n[Locked]\n");
}

TEST_F(RegistrarTest, ARefusedDeletionIsReportedAfterRemovingAllElse) {
  const wchar_t kRemovalScript[] = L"HKCR { First Stuck Last }";
  CreateKey(Under(kClassesRoot, L"First"));
  CreateKey(Under(kClassesRoot, L"Last"));
  ScopedLockedKey locked(Under(kClassesRoot, L"Stuck"), L"DC");
  EXPECT_EQ(m_registrar.ProcessScript(kRemovalScript, false), kAccessDenied);
  EXPECT_EQ(DumpKey(HKEY_CURRENT_USER, kClassesRoot), L"[]\n[Stuck]\n");
}

TEST_F(RegistrarTest, AModulePathWithASingleQuoteIsWrittenUnchanged) {
  const std::wstring path = L"C:\\It's here\\test.dll";
  CRegistrar registrar;
  registrar.AddReplacement(L"MODULE", DoubleSingleQuotes(path));
  EXPECT_EQ(registrar.ProcessScript(kScript, true), S_OK);
  EXPECT_EQ(DumpKey(HKEY_CURRENT_USER, Under(kClassesRoot, kClassKey) + L"\\InprocServer32"),
            L"[]\n@ = s '" + path + L"'\nThreadingModel = s 'Apartment'\n");
}

TEST_F(RegistrarTest, KeywordsRootNamesAndTypeLettersIgnoreCase) {
  const wchar_t kMixedCase[] =
      L"hkcr { noremove A { FORCEREMOVE B = S 'b' { VAL N = D '7' } } } "
      L"hkey_local_machine { C }";
  EXPECT_EQ(m_registrar.ProcessScript(kMixedCase, true), S_OK);
  EXPECT_EQ(DumpRoots(), L"[]\n[A]\n[A\\B]\n@ = s 'b'\nN = d 7\n--\n[]\n[C]\n");
}

TEST_F(RegistrarTest, QuotedNamesAndTextsKeepSpacesBracesAndDoubledQuotes) {
  const wchar_t kQuoted[] =
      L"HKCR { 'Key {with} spaces' = s 'It''s = {odd}' { val 'A ''name''' = s '' } }";
  EXPECT_EQ(m_registrar.ProcessScript(kQuoted, true), S_OK);
  EXPECT_EQ(DumpKey(HKEY_CURRENT_USER, kClassesRoot),
            L"[]\n[Key {with} spaces]\n@ = s 'It's = {odd}'\nA 'name' = s ''\n");
}

TEST_F(RegistrarTest, DwordValuesCoverTheWholeUnsignedRange) {
  EXPECT_EQ(m_registrar.ProcessScript(L"HKCR { K { val Low = d '0' val High = d '4294967295' } }", true), S_OK);
  EXPECT_EQ(DumpKey(HKEY_CURRENT_USER, Under(kClassesRoot, L"K")), L"[]\nHigh = d 4294967295\nLow = d 0\n");
}

class MalformedScriptTest : public RegistrarTest, public ::testing::WithParamInterface<const wchar_t*> {};

TEST_P(MalformedScriptTest, IsRefusedWithDispExceptionAndWritesNothing) {
  EXPECT_EQ(m_registrar.ProcessScript(GetParam(), true), DISP_E_EXCEPTION);
  EXPECT_EQ(m_registrar.ProcessScript(GetParam(), false), DISP_E_EXCEPTION);
  EXPECT_EQ(DumpRoots(), L"[]\n--\n[]\n");
}

INSTANTIATE_TEST_SUITE_P(Scripts, MalformedScriptTest,
                         ::testing::Values(L"HKCR { A { B }",              // a brace left open
                                           L"HKCR { A } }",                // one brace too many
                                           L"HKCU { A }",                  // a root it does not serve
                                           L"A { B }",                     // a key outside any root
                                           L"HKCR { A = s 'open }",        // a quote left open
                                           L"HKCR { A = x 'text' }",       // an unknown type letter
                                           L"HKCR { A = s text }",         // a value without quotes
                                           L"HKCR { A = }",                // a value missing
                                           L"HKCR { A { val N s 'x' } }",  // a named value without '='
                                           L"HKCR { A { val = s 'x' } }",  // a named value without a name
                                           L"HKCR { A = d '12a' }",        // a number that is not decimal
                                           L"HKCR { A = d '4294967296' }", // a number past 32 bits
                                           L"HKCR { A = d '' }",           // an empty number
                                           L"HKCR { '' }",                 // an empty key name
                                           L"HKCR { NoRemove }",           // a marker without a key
                                           L"HKCR { val N = s 'x' }"));    // a value outside any key

TEST(RegistrarReplacementTest, ReplacesNamesWithoutRegardToCaseAndLeavesOtherTextAlone) {
  CRegistrar registrar;
  registrar.AddReplacement(L"MODULE", L"C:\\a%MODULE%.dll");
  EXPECT_EQ(registrar.ReplaceNames(L"'%MODULE%' '%module%' '%Module%x' %OTHER% 100% %MODULE"),
            L"'C:\\a%MODULE%.dll' 'C:\\a%MODULE%.dll' 'C:\\a%MODULE%.dllx' %OTHER% 100% %MODULE");
}

TEST(RegistrarReplacementTest, DoublesEverySingleQuote) {
  EXPECT_EQ(DoubleSingleQuotes(L"C:\\'a''\\b'"), L"C:\\''a''''\\b''");
  EXPECT_EQ(DoubleSingleQuotes(L""), L"");
}

}  // namespace
}  // namespace tallix
