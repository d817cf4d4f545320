// The player watch over a block and events that the test makes under the
// plug-in's names, with the plug-in's presence, the wait and the sleep stood
// in for, so that each look sees exactly the moment the test sets up.
#include "tools/block/player_watch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/tools/testing/block_fixture.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

// What the stand-ins answer, and what they were asked.
bool g_bLives = false;
void (*g_onPresence)() = nullptr;
DWORD g_dwWaitResult = WAIT_TIMEOUT;
std::vector<DWORD> g_sleeps;

bool StandInLives() noexcept {
  if (g_onPresence) g_onPresence();
  return g_bLives;
}
DWORD WINAPI StandInWait(DWORD, const HANDLE*, BOOL, DWORD) { return g_dwWaitResult; }
void WINAPI StandInSleep(DWORD dwMs) { g_sleeps.push_back(dwMs); }

// The block as the plug-in's constructor leaves it: the header, no lists yet.
class PublishedBlockStandIn {
 public:
  PublishedBlockStandIn()
      : m_mapping(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, TALLIX_SHARED_LIST_SIZE,
                                       TALLIX_SHARED_LIST_NAME)),
        m_view(m_mapping ? ::MapViewOfFile(m_mapping.get(), FILE_MAP_WRITE, 0, 0, TALLIX_SHARED_LIST_SIZE) : nullptr) {
    if (m_view) Write(test::ExpectedHeaderBlock());
  }
  bool IsOpen() const { return static_cast<bool>(m_view); }
  void Write(const SharedListSnapshot& block) { std::memcpy(m_view.get(), &block, sizeof block); }

 private:
  UniqueHandle m_mapping;
  UniqueMappedView m_view;
};

class PlayerWatchTest : public testing::Test {
 protected:
  void SetUp() override {
    g_bLives = false;
    g_onPresence = nullptr;
    g_dwWaitResult = WAIT_TIMEOUT;
    g_sleeps.clear();
  }
  static CPlayerWatch Watch() { return CPlayerWatch(PlayerWatchCalls{StandInLives, StandInWait, StandInSleep}); }
};

// The window reads the file again at every look that reports a save: only a
// plug-in object seen alive and then gone, or its shutdown event, is one.
TEST_F(PlayerWatchTest, ASaveIsReportedOnlyOnceAPlugInSeenAliveIsGone) {
  CPlayerWatch watch = Watch();
  struct Step {
    const char* pszMoment;
    bool bLives;
    bool bSaved;
  };
  const Step steps[] = {
      {"no plug-in", false, false},      {"still none", false, false}, {"a plug-in starts", true, false},
      {"it runs on", true, false},       {"it is gone", false, true},  {"none since", false, false},
      {"and none still", false, false},
  };
  for (const Step& step : steps) {
    g_bLives = step.bLives;
    const PlayerLook look = watch.Look();
    EXPECT_EQ(look.bLives, step.bLives) << step.pszMoment;
    EXPECT_EQ(look.bSaved, step.bSaved) << step.pszMoment;
  }
}

TEST_F(PlayerWatchTest, TheShutdownEventIsASaveAndTheRefreshEventARefresh) {
  const UniqueHandle shutdown(::CreateEventW(nullptr, FALSE, FALSE, TALLIX_SHUTDOWN_EVENT_NAME));
  const UniqueHandle refresh(::CreateEventW(nullptr, FALSE, FALSE, TALLIX_REFRESH_EVENT_NAME));
  ASSERT_TRUE(shutdown && refresh);
  g_bLives = true;
  CPlayerWatch watch(PlayerWatchCalls{StandInLives, ::WaitForMultipleObjects, StandInSleep});
  ::SetEvent(refresh.get());
  PlayerLook look = watch.Look(0);
  EXPECT_TRUE(look.bRefreshed);
  EXPECT_FALSE(look.bSaved);
  ::SetEvent(shutdown.get());
  look = watch.Look(0);
  EXPECT_FALSE(look.bRefreshed);
  EXPECT_TRUE(look.bSaved);
  look = watch.Look(0);
  EXPECT_FALSE(look.bRefreshed || look.bSaved);
}

// A wait that fails says nothing of the plug-in: with either event or both
// open, it is no shutdown and no refresh, and the look still takes its time,
// so that tallix-top --watch never spins.
TEST_F(PlayerWatchTest, AFailedWaitIsNeitherAShutdownNorARefreshAndStillTakesItsTime) {
  struct Case {
    const char* pszOpen;
    bool bShutdown;
    bool bRefresh;
  };
  const Case cases[] = {
      {"the refresh event only", false, true},
      {"the shutdown event only", true, false},
      {"both events", true, true},
  };
  for (const Case& c : cases) {
    const UniqueHandle shutdown(c.bShutdown ? ::CreateEventW(nullptr, FALSE, FALSE, TALLIX_SHUTDOWN_EVENT_NAME)
                                            : nullptr);
    const UniqueHandle refresh(c.bRefresh ? ::CreateEventW(nullptr, FALSE, FALSE, TALLIX_REFRESH_EVENT_NAME)
                                          : nullptr);
    g_bLives = true;
    g_dwWaitResult = WAIT_FAILED;
    g_sleeps.clear();
    CPlayerWatch watch = Watch();
    const PlayerLook look = watch.Look(250);
    EXPECT_TRUE(look.bLives) << c.pszOpen;
    EXPECT_FALSE(look.bSaved) << c.pszOpen;
    EXPECT_FALSE(look.bRefreshed) << c.pszOpen;
    EXPECT_EQ(g_sleeps, std::vector<DWORD>{250}) << c.pszOpen;
  }
}

// The plug-in makes its block with the header only, publishes its first
// snapshot, then its mutex. A plug-in that finishes its start while the watch
// looks is seen with its whole first snapshot, or not seen at all.
PublishedBlockStandIn* g_pStartingPlugin = nullptr;

TEST_F(PlayerWatchTest, APlugInThatStartsDuringALookIsSeenWithItsWholeFirstSnapshot) {
  PublishedBlockStandIn block;
  ASSERT_TRUE(block.IsOpen());
  g_pStartingPlugin = &block;
  g_onPresence = [] {
    SharedListSnapshot first = test::ExpectedHeaderBlock();
    test::PutText(first.lists[0].szTitle, u"Title");
    test::PutEntry(first, 0, 0, u"First", 1);
    g_pStartingPlugin->Write(first);
    g_bLives = true;
  };
  CPlayerWatch watch = Watch();
  const PlayerLook look = watch.Look();
  g_pStartingPlugin = nullptr;
  ASSERT_TRUE(look.bLives);
  ASSERT_TRUE(look.snapshot);
  EXPECT_EQ(look.snapshot->lists[0].items[0].nCount, 1);
}

}  // namespace
}  // namespace tallix
