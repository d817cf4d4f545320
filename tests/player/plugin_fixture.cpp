#include "tests/player/plugin_fixture.h"

#include <cstring>

#include "com/module_lock.h"
#include "stats/database_path.h"
#include "text/wide_text.h"

namespace tallix::test {
namespace {

constexpr unsigned char kScribble = 0xA5;

}  // namespace

void PluginTest::SetUp() {
  DeleteDatabaseFile();
  m_nLocksBefore = ModuleLockCount();
  m_pClientView = std::make_unique<CSharedList>(TALLIX_SHARED_LIST_NAME, false);
  m_pClientView->Open();
  ASSERT_NE(m_pClientView->GetView(), nullptr);
}

void PluginTest::TearDown() {
  EXPECT_EQ(ModuleLockCount(), m_nLocksBefore) << "a plug-in object or lock outlived the test";
  m_pClientView.reset();
  DeleteDatabaseFile();
}

CComPtr<IWMPPluginUI> PluginTest::CreatePlugin() {
  CComPtr<IWMPPluginUI> spPlugin;
  EXPECT_EQ(CTallixServer::CreateInstance(nullptr, __uuidof(IWMPPluginUI), reinterpret_cast<void**>(&spPlugin)),
            S_OK);
  return spPlugin;
}

void PluginTest::DeleteDatabaseFile() {
  const CSharedString strPath = GetDatabasePath();
  if (!strPath.IsEmpty()) ::DeleteFileW(AsWide(strPath));
}

bool PluginTest::DatabaseFileExists() {
  const CSharedString strPath = GetDatabasePath();
  return !strPath.IsEmpty() && ::GetFileAttributesW(AsWide(strPath)) != INVALID_FILE_ATTRIBUTES;
}

SharedListSnapshot& PluginTest::Block() { return *static_cast<SharedListSnapshot*>(m_pClientView->GetView()); }

PublishedCounts PluginTest::Published(int nList) {
  PublishedCounts counts;
  for (const SharedListItem& item : Block().lists[nList].items) {
    if (item.szText[0] == 0 && item.nCount == 0) continue;
    counts[std::wstring(item.szText)] += item.nCount;
  }
  return counts;
}

void PluginTest::ScribbleOnBlock() { std::memset(Block().lists, kScribble, sizeof(Block().lists)); }

bool PluginTest::BlockStillScribbled() {
  const auto* pBytes = reinterpret_cast<const unsigned char*>(Block().lists);
  for (size_t i = 0; i < sizeof(Block().lists); ++i) {
    if (pBytes[i] != kScribble) return false;
  }
  return true;
}

}  // namespace tallix::test
