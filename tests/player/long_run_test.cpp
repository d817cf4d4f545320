// Many objects and thousands of plays through the fake player: every
// reference the plug-in took and every handle it opened is given back.
#include "tests/player/plugin_fixture.h"
#include "tests/player/process_handle_count.h"

namespace tallix::test {
namespace {

using LongRunTest = PluginTest;

DWORD HandleCount() {
  const DWORD nHandles = CountProcessHandles();
  EXPECT_NE(nHandles, 0u) << "the handle count cannot be read";
  return nHandles;
}

// One object's life: it subscribes, follows `nPlays` whole plays and lets go.
void RunOneObject(CFakeCore& core, const std::vector<CComPtr<CFakeMedia>>& library, int nObject, int nPlays) {
  CComPtr<IWMPPluginUI> spPlugin = PluginTest::CreatePlugin();
  ASSERT_EQ(spPlugin->SetCore(&core), S_OK);
  PluginTest::ServerOf(spPlugin)->m_settings.m_nTrackWhen = nObject % 2;
  for (int nPlay = 0; nPlay < nPlays; ++nPlay) {
    core.PlayItem(library[static_cast<size_t>(nObject * 37 + nPlay) % library.size()]);
  }
  ASSERT_EQ(spPlugin->SetCore(nullptr), S_OK);
}

TEST_F(LongRunTest, ObjectsAndPlaysLeaveReferencesAndHandlesWhereTheyWere) {
  CComPtr<CFakeCore> spCore = CFakeCore::Create();
  std::vector<CComPtr<CFakeMedia>> library = MakeFakeLibrary(300);
  constexpr int kPlaysPerObject = 150;
  // The first object's load and save open what the process keeps for good
  // (the shell's folder lookup and the like).
  RunOneObject(*spCore, library, 0, kPlaysPerObject);
  const DWORD nHandlesBefore = HandleCount();

  constexpr int kObjects = 20;
  for (int nObject = 1; nObject <= kObjects; ++nObject) RunOneObject(*spCore, library, nObject, kPlaysPerObject);
  spCore->SetCurrentMedia(nullptr);

  EXPECT_EQ(spCore->RefCount(), 1);
  EXPECT_EQ(spCore->ConnectionPoint().RefCount(), 1);
  for (const CComPtr<CFakeMedia>& spMedia : library) ASSERT_EQ(spMedia->RefCount(), 1);
  EXPECT_EQ(HandleCount(), nHandlesBefore);

  // Every play was counted and kept from one object to the next.
  int32_t nGenrePlays = 0;
  for (const auto& [text, nCount] : Published(5)) nGenrePlays += nCount;
  EXPECT_EQ(nGenrePlays, (kObjects + 1) * kPlaysPerObject);
}

}  // namespace
}  // namespace tallix::test
